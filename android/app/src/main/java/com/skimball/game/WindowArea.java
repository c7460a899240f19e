package com.skimball.game;

import android.graphics.Insets;
import android.os.Build;
import android.provider.Settings;
import android.view.DisplayCutout;
import android.view.View;
import android.view.WindowInsets;

/**
 * What the system keeps of the game's window and asks of its motion. The game draws edge to edge
 * (on API 35 and later it can no longer choose otherwise): the system bars and a display cutout
 * are reported here as insets in window pixels, which the game's thread reads and keeps every
 * button and text clear of. The system's animator duration scale 0 (the player's "remove
 * animations") is the game's reduced motion.
 */
final class WindowArea {
    // Written on the UI thread as the system applies insets, read on the game's thread.
    private volatile int left, top, right, bottom;

    void install(View decor) {
        decor.setOnApplyWindowInsetsListener((view, insets) -> {
            record(insets);
            return insets;
        });
    }

    void record(WindowInsets insets) {
        if (insets == null) return;
        if (Build.VERSION.SDK_INT >= Build.VERSION_CODES.R) {
            // What the bars and the cutout cover, shown or not: a bar that slides in must not
            // land on a button.
            Insets i = insets.getInsetsIgnoringVisibility(WindowInsets.Type.systemBars() | WindowInsets.Type.displayCutout());
            set(i.left, i.top, i.right, i.bottom);
            return;
        }
        int l = insets.getSystemWindowInsetLeft(), t = insets.getSystemWindowInsetTop();
        int r = insets.getSystemWindowInsetRight(), b = insets.getSystemWindowInsetBottom();
        DisplayCutout cutout = Build.VERSION.SDK_INT >= Build.VERSION_CODES.P ? insets.getDisplayCutout() : null;
        if (cutout != null) {
            l = Math.max(l, cutout.getSafeInsetLeft());
            t = Math.max(t, cutout.getSafeInsetTop());
            r = Math.max(r, cutout.getSafeInsetRight());
            b = Math.max(b, cutout.getSafeInsetBottom());
        }
        set(l, t, r, b);
    }

    private void set(int l, int t, int r, int b) {
        left = Math.max(0, l);
        top = Math.max(0, t);
        right = Math.max(0, r);
        bottom = Math.max(0, b);
    }

    /** Left, top, right, bottom, in window pixels; any thread. */
    int[] insets() {
        return new int[] {left, top, right, bottom};
    }

    static boolean reducedMotion(SkimballActivity activity) {
        try {
            return Settings.Global.getFloat(activity.getContentResolver(), Settings.Global.ANIMATOR_DURATION_SCALE, 1f) == 0f;
        } catch (RuntimeException e) {
            return false;
        }
    }
}
