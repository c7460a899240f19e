package android.window;

/** Desktop stand-in (API 33). */
public interface OnBackInvokedCallback {
    void onBackInvoked();
}
