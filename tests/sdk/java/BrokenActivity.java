// An activity that gets every method the game calls wrong.
public class BrokenActivity {
    public void ReciveMessageFromHost(String msg, int type) {}

    public int getIntersFlag() { return 1; }

    public boolean getVideoFlag() { throw new RuntimeException("video SDK crashed"); }

    // no getBigNativeFlag at all

    public static boolean isSupportExit() { return true; }
}
