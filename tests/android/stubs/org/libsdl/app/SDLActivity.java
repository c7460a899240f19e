package org.libsdl.app;

import android.app.Activity;
import android.os.Bundle;

/** Desktop stand-in for SDL's activity: no native libraries, no surface, no game thread. The key
 *  entry points are native as in SDL; the tests bind them to what SDL's native side does. */
public class SDLActivity extends Activity {
    @Override
    protected void onCreate(Bundle savedInstanceState) {
        super.onCreate(savedInstanceState);
    }

    @Override
    protected void onDestroy() {
        super.onDestroy();
    }

    public static native void onNativeKeyDown(int keycode);

    public static native void onNativeKeyUp(int keycode);
}
