import java.util.ArrayList;
import java.util.List;

// Stands for the game's activity: keeps every message it gets and answers flags from fields the
// test sets through JNI.
public class TestActivity {
    private final List<Integer> types = new ArrayList<>();
    private final List<String> messages = new ArrayList<>();

    public boolean intersFlag;
    public boolean videoFlag;
    public boolean bigNativeFlag;
    public boolean supportExit;
    public boolean throwOnMessage;

    public synchronized void ReciveMessageFromHost(int type, String msg) {
        if (throwOnMessage) {
            throw new IllegalStateException("message refused");
        }
        types.add(type);
        messages.add(msg);
    }

    public synchronized int count() { return types.size(); }
    public synchronized int typeAt(int i) { return types.get(i); }
    public synchronized String messageAt(int i) { return messages.get(i); }
    public synchronized void clear() { types.clear(); messages.clear(); }

    public boolean getIntersFlag() { return intersFlag; }
    public boolean getVideoFlag() { return videoFlag; }
    public boolean getBigNativeFlag() { return bigNativeFlag; }
    public boolean isSupportExit() { return supportExit; }

    public static native void sendToGame(String json);

    public static void sendFromThisThread(String json) {
        sendToGame(json);
    }

    public static void sendFromOwnThread(String json) throws InterruptedException {
        Thread sender = new Thread(() -> sendToGame(json), "sdk-sender");
        sender.start();
        sender.join();
    }
}
