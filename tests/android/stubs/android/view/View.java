package android.view;

import java.util.ArrayList;
import java.util.List;

/** Desktop stand-in: a view that keeps the haptic feedback asked of it. */
public class View {
    private final List<Integer> haptics = new ArrayList<>();

    /** As on the device: the listener sees each set of insets the system applies. */
    public interface OnApplyWindowInsetsListener {
        WindowInsets onApplyWindowInsets(View v, WindowInsets insets);
    }

    private OnApplyWindowInsetsListener insetsListener;

    public void setOnApplyWindowInsetsListener(OnApplyWindowInsetsListener listener) {
        insetsListener = listener;
    }

    /** Stand-in only: the system applies these insets to the view. */
    public WindowInsets dispatchApplyWindowInsets(WindowInsets insets) {
        return insetsListener == null ? insets : insetsListener.onApplyWindowInsets(this, insets);
    }

    public boolean performHapticFeedback(int feedbackConstant) {
        haptics.add(feedbackConstant);
        return true;
    }

    /** Stand-in only: the feedback constants asked for so far. */
    public List<Integer> hapticFeedbackAsked() {
        return haptics;
    }
}
