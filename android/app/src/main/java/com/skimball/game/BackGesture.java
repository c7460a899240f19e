package com.skimball.game;

import android.app.Activity;
import android.view.KeyEvent;
import android.window.OnBackInvokedCallback;
import android.window.OnBackInvokedDispatcher;

import org.libsdl.app.SDLActivity;

/**
 * Android 13 and later, with predictive back on (the manifest's enableOnBackInvokedCallback, and
 * always from API 36): the system sends neither the back key nor onBackPressed, only this
 * callback. It hands the gesture to SDL as the back key, so the game sees the key it always did.
 * Loaded only on those versions: older ones lack the interface and keep the key.
 */
final class BackGesture implements OnBackInvokedCallback {
    private BackGesture() {}

    static void register(Activity activity) {
        activity.getOnBackInvokedDispatcher()
                .registerOnBackInvokedCallback(OnBackInvokedDispatcher.PRIORITY_DEFAULT, new BackGesture());
    }

    /** UI thread, where SDL takes key events too. */
    @Override
    public void onBackInvoked() {
        SDLActivity.onNativeKeyDown(KeyEvent.KEYCODE_BACK);
        SDLActivity.onNativeKeyUp(KeyEvent.KEYCODE_BACK);
    }
}
