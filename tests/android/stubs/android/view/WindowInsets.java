package android.view;

import android.graphics.Insets;

/** Desktop stand-in: the system bars' and a cut-out's insets, each in pixels. */
public final class WindowInsets {
    public static final class Type {
        private Type() {}

        public static int systemBars() { return 1; }
        public static int displayCutout() { return 2; }
    }

    private final Insets bars;
    private final DisplayCutout cutout;

    public WindowInsets(Insets bars, DisplayCutout cutout) {
        this.bars = bars;
        this.cutout = cutout;
    }

    /** What the asked-for types cover together, edge by edge. */
    public Insets getInsetsIgnoringVisibility(int typeMask) {
        int l = 0, t = 0, r = 0, b = 0;
        if ((typeMask & Type.systemBars()) != 0) {
            l = bars.left;
            t = bars.top;
            r = bars.right;
            b = bars.bottom;
        }
        if ((typeMask & Type.displayCutout()) != 0 && cutout != null) {
            l = Math.max(l, cutout.getSafeInsetLeft());
            t = Math.max(t, cutout.getSafeInsetTop());
            r = Math.max(r, cutout.getSafeInsetRight());
            b = Math.max(b, cutout.getSafeInsetBottom());
        }
        return Insets.of(l, t, r, b);
    }

    public int getSystemWindowInsetLeft() { return bars.left; }
    public int getSystemWindowInsetTop() { return bars.top; }
    public int getSystemWindowInsetRight() { return bars.right; }
    public int getSystemWindowInsetBottom() { return bars.bottom; }
    public DisplayCutout getDisplayCutout() { return cutout; }
}
