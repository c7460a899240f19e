package org.libsdl.app;

import android.app.Activity;
import android.os.Bundle;

/** Desktop stand-in for SDL's activity: no native libraries, no surface, no game thread. */
public class SDLActivity extends Activity {
    @Override
    protected void onCreate(Bundle savedInstanceState) {
        super.onCreate(savedInstanceState);
    }

    @Override
    protected void onDestroy() {
        super.onDestroy();
    }
}
