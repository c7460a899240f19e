package com.skimball.game;

import android.app.AlertDialog;
import android.content.Context;
import android.content.DialogInterface;
import android.os.Build;

import java.util.List;

/** Drives the game's real activity on the desktop stand-ins: launches, dialogs, the store. */
public final class DeviceHarness {
    private DeviceHarness() {}

    /** A freshly installed game: nothing stored, no dialog shown. */
    public static void freshInstall() {
        Build.VERSION.SDK_INT = 36;
        Context.clearAllPreferences();
        AlertDialog.forgetShown();
    }

    public static SkimballActivity launch() {
        SkimballActivity activity = new SkimballActivity();
        activity.onCreate(null);
        return activity;
    }

    public static int dialogsShown() { return AlertDialog.shownCount(); }

    /** The title of the dialog on screen, "" when there is none. */
    public static String dialogTitle() {
        AlertDialog d = AlertDialog.lastShown();
        return d == null || !d.isShowing() ? "" : d.title();
    }

    public static String dialogMessage() {
        AlertDialog d = AlertDialog.lastShown();
        return d == null || !d.isShowing() ? "" : d.message();
    }

    public static String dialogButton(boolean positive) {
        AlertDialog d = AlertDialog.lastShown();
        return d == null ? "" : d.buttonText(positive ? DialogInterface.BUTTON_POSITIVE : DialogInterface.BUTTON_NEGATIVE);
    }

    public static void press(boolean positive) {
        AlertDialog.lastShown().press(positive ? DialogInterface.BUTTON_POSITIVE : DialogInterface.BUTTON_NEGATIVE);
    }

    public static boolean finishing(SkimballActivity activity) { return activity.isFinishing(); }

    /** The Android version the next launch runs on. */
    public static void setApiLevel(int level) { Build.VERSION.SDK_INT = level; }

    /** The player's back gesture as the system hands it out; false when no callback took it. */
    public static boolean backGesture(SkimballActivity activity) { return activity.backGesture(); }

    public static int backCallbacks(SkimballActivity activity) { return activity.backCallbacks(); }

    public static int finishCalls(SkimballActivity activity) { return activity.finishCalls(); }

    /** The haptic feedback the activity's view was asked for, as its constants. */
    public static int[] haptics(SkimballActivity activity) {
        List<Integer> asked = activity.getWindow().getDecorView().hapticFeedbackAsked();
        int[] out = new int[asked.size()];
        for (int i = 0; i < out.length; i++) out[i] = asked.get(i);
        return out;
    }

    /** Sends one answer the way the activity does once the game is bound. */
    public static void sendAnswer(int type, String msg) { SkimballActivity.sendToGame(SkimballActivity.answerJson(type, msg)); }

    /** The system applies these insets to the game's window: the bars', then a cut-out's (all
     *  zero: none). */
    public static void applyInsets(SkimballActivity activity, int l, int t, int r, int b, int cl, int ct, int cr, int cb) {
        android.view.DisplayCutout cutout = cl + ct + cr + cb == 0 ? null : new android.view.DisplayCutout(cl, ct, cr, cb);
        activity.getWindow().getDecorView().dispatchApplyWindowInsets(
            new android.view.WindowInsets(android.graphics.Insets.of(l, t, r, b), cutout));
    }

    /** The player's animator duration scale in the system's developer settings. */
    public static void setAnimatorScale(SkimballActivity activity, float scale) {
        activity.getContentResolver().floats().put(android.provider.Settings.Global.ANIMATOR_DURATION_SCALE, scale);
    }
}
