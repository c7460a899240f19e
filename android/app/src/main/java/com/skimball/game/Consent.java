package com.skimball.game;

import android.app.Activity;
import android.app.AlertDialog;
import android.content.Context;
import android.content.SharedPreferences;
import android.util.Log;

import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.nio.charset.StandardCharsets;

/**
 * The player's agreement to the publisher's user agreement and privacy policy, asked before the
 * channel SDK starts. Only an agreement is stored: a refusal closes the game and the next launch
 * asks again.
 */
final class Consent {
    private static final String TAG = "SkimballConsent";
    static final String PREFS = "skimball_consent";
    static final String KEY_AGREED = "agreed";

    // The same publisher texts the game's own panels show, from the package's assets.
    static final String AGREEMENT = "resources/用户协议_Varlo.txt";
    static final String POLICY = "resources/隐私政策_Varlo.txt";

    static final String TITLE = "用户协议与隐私政策";
    static final String LEAD = "欢迎来到贴地飞球！请阅读并同意《用户协议》和《隐私政策》后开始游戏。";
    static final String AGREE = "同意";
    static final String DECLINE = "不同意";
    static final String DECLINED_TITLE = "无法开始游戏";
    static final String DECLINED_TEXT = "不同意《用户协议》和《隐私政策》将无法进行游戏，游戏即将关闭。";
    static final String CLOSE = "退出";

    private final Activity activity;

    Consent(Activity activity) {
        this.activity = activity;
    }

    boolean given() {
        return prefs().getBoolean(KEY_AGREED, false);
    }

    /** Shows the texts; `onAgree` runs on the UI thread once the player agrees. */
    void ask(final Runnable onAgree) {
        new AlertDialog.Builder(activity)
                .setTitle(TITLE)
                .setMessage(text())
                .setCancelable(false)
                .setPositiveButton(AGREE, (dialog, which) -> {
                    prefs().edit().putBoolean(KEY_AGREED, true).apply();
                    onAgree.run();
                })
                .setNegativeButton(DECLINE, (dialog, which) -> declined())
                .show();
    }

    private void declined() {
        new AlertDialog.Builder(activity)
                .setTitle(DECLINED_TITLE)
                .setMessage(DECLINED_TEXT)
                .setCancelable(false)
                .setPositiveButton(CLOSE, (dialog, which) -> activity.finish())
                .show();
    }

    private SharedPreferences prefs() {
        return activity.getSharedPreferences(PREFS, Context.MODE_PRIVATE);
    }

    String text() {
        return LEAD + "\n\n《用户协议》\n\n" + asset(AGREEMENT) + "\n\n《隐私政策》\n\n" + asset(POLICY);
    }

    private String asset(String path) {
        try (InputStream in = activity.getAssets().open(path)) {
            ByteArrayOutputStream bytes = new ByteArrayOutputStream();
            byte[] buffer = new byte[8192];
            for (int n; (n = in.read(buffer)) > 0; ) {
                bytes.write(buffer, 0, n);
            }
            return new String(bytes.toByteArray(), StandardCharsets.UTF_8);
        } catch (IOException e) {
            Log.e(TAG, "cannot read " + path, e);
            return "（" + path + " 无法读取）";
        }
    }
}
