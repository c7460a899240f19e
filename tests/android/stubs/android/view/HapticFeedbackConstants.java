package android.view;

/** Desktop stand-in: the feedback kinds the game's activity names. */
public class HapticFeedbackConstants {
    public static final int LONG_PRESS = 0;
}
