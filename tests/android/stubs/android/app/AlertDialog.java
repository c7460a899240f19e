package android.app;

import android.content.Context;
import android.content.DialogInterface;

import java.util.ArrayList;
import java.util.List;

/** Desktop stand-in: shown dialogs are kept so a test can read them and press their buttons. */
public class AlertDialog implements DialogInterface {
    private static final List<AlertDialog> SHOWN = new ArrayList<>();

    private final CharSequence title;
    private final CharSequence message;
    private final CharSequence positiveText;
    private final OnClickListener positive;
    private final CharSequence negativeText;
    private final OnClickListener negative;
    private boolean showing;

    private AlertDialog(Builder b) {
        title = b.title;
        message = b.message;
        positiveText = b.positiveText;
        positive = b.positive;
        negativeText = b.negativeText;
        negative = b.negative;
    }

    public void show() {
        showing = true;
        synchronized (SHOWN) {
            SHOWN.add(this);
        }
    }

    @Override
    public void dismiss() {
        showing = false;
    }

    public boolean isShowing() {
        return showing;
    }

    public String title() { return String.valueOf(title); }
    public String message() { return String.valueOf(message); }
    public String buttonText(int which) {
        return String.valueOf(which == BUTTON_POSITIVE ? positiveText : negativeText);
    }

    /** Presses a button: the dialog closes, then its listener runs, as on the device. */
    public void press(int which) {
        OnClickListener l = which == BUTTON_POSITIVE ? positive : which == BUTTON_NEGATIVE ? negative : null;
        if (!showing || l == null) {
            throw new IllegalStateException("no such button on the dialog \"" + title + "\"");
        }
        dismiss();
        l.onClick(this, which);
    }

    /** Tests only: the last dialog shown, or null. */
    public static AlertDialog lastShown() {
        synchronized (SHOWN) {
            return SHOWN.isEmpty() ? null : SHOWN.get(SHOWN.size() - 1);
        }
    }

    public static int shownCount() {
        synchronized (SHOWN) {
            return SHOWN.size();
        }
    }

    public static void forgetShown() {
        synchronized (SHOWN) {
            SHOWN.clear();
        }
    }

    public static class Builder {
        private CharSequence title;
        private CharSequence message;
        private CharSequence positiveText;
        private OnClickListener positive;
        private CharSequence negativeText;
        private OnClickListener negative;

        public Builder(Context context) {}

        public Builder setTitle(CharSequence t) { title = t; return this; }
        public Builder setMessage(CharSequence m) { message = m; return this; }
        public Builder setCancelable(boolean cancelable) { return this; }
        public Builder setPositiveButton(CharSequence text, OnClickListener l) {
            positiveText = text;
            positive = l;
            return this;
        }
        public Builder setNegativeButton(CharSequence text, OnClickListener l) {
            negativeText = text;
            negative = l;
            return this;
        }
        public AlertDialog create() { return new AlertDialog(this); }
        public AlertDialog show() {
            AlertDialog d = create();
            d.show();
            return d;
        }
    }
}
