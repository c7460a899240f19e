package android.view;

/** Desktop stand-in: the key codes the game's activity names. */
public class KeyEvent {
    public static final int KEYCODE_BACK = 4;
}
