package android.view;

import java.util.ArrayList;
import java.util.List;

/** Desktop stand-in: a view that keeps the haptic feedback asked of it. */
public class View {
    private final List<Integer> haptics = new ArrayList<>();

    public boolean performHapticFeedback(int feedbackConstant) {
        haptics.add(feedbackConstant);
        return true;
    }

    /** Stand-in only: the feedback constants asked for so far. */
    public List<Integer> hapticFeedbackAsked() {
        return haptics;
    }
}
