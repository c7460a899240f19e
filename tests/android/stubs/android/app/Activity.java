package android.app;

import android.content.Context;
import android.os.Bundle;

/** Desktop stand-in: the calling thread is the UI thread. */
public class Activity extends Context {
    private boolean finishing;

    protected void onCreate(Bundle savedInstanceState) {}

    protected void onDestroy() {}

    public void runOnUiThread(Runnable action) {
        action.run();
    }

    public void finish() {
        finishing = true;
    }

    public boolean isFinishing() {
        return finishing;
    }
}
