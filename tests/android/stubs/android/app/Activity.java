package android.app;

import android.content.Context;
import android.os.Bundle;
import android.view.Window;
import android.window.OnBackInvokedDispatcher;

/** Desktop stand-in: the calling thread is the UI thread. */
public class Activity extends Context {
    private boolean finishing;
    private int finishCalls;
    private final Window window = new Window();
    private final BackDispatcher backDispatcher = new BackDispatcher();

    protected void onCreate(Bundle savedInstanceState) {}

    protected void onDestroy() {}

    public void runOnUiThread(Runnable action) {
        action.run();
    }

    public void finish() {
        finishing = true;
        ++finishCalls;
    }

    public boolean isFinishing() {
        return finishing;
    }

    public boolean isChangingConfigurations() {
        return false;
    }

    public Window getWindow() {
        return window;
    }

    public OnBackInvokedDispatcher getOnBackInvokedDispatcher() {
        return backDispatcher;
    }

    /** Stand-in only: how often finish() was called. */
    public int finishCalls() {
        return finishCalls;
    }

    /** Stand-in only: the back callbacks registered now. */
    public int backCallbacks() {
        return backDispatcher.registered();
    }

    /** Stand-in only: the player's back gesture; false when no callback took it. */
    public boolean backGesture() {
        return backDispatcher.invoke();
    }
}
