package com.skimball.game;

import android.util.Log;

/**
 * Stand-in for the channel SDK: every call is logged and answered the way the real SDK answers,
 * so the game's flows run end to end on a device before the SDK is wired in. Replace each body
 * with the channel SDK's call and answer from its callbacks.
 */
final class ChannelSdk {
    private static final String TAG = "SkimballSdk";

    private final SkimballActivity activity;
    private volatile boolean videoReady = true;
    private volatile boolean interstitialReady = true;

    ChannelSdk(SkimballActivity activity) {
        this.activity = activity;
    }

    /** Starts the SDK; the activity calls it only once the player has agreed to the terms. */
    void init() { activity.answer(SkimballActivity.INIT_SDK_SUCCESSFUL, ""); }

    void login() {
        Log.d(TAG, "login");
        activity.answer(SkimballActivity.LOGIN_SUCCESS, "");
    }

    void showRewardedVideo() {
        Log.d(TAG, "rewarded video");
        activity.answer(SkimballActivity.ON_RESULT, "1");
    }

    void showBanner(String arg) { Log.d(TAG, "banner " + arg); }
    void hideBanner() { Log.d(TAG, "hide banner"); }
    void showInterstitial() { Log.d(TAG, "interstitial"); }
    void showSplash() { Log.d(TAG, "splash"); }
    void exit() { activity.finish(); }
    void queryGameData(String url) { Log.d(TAG, "query " + url); }
    void openForum() { Log.d(TAG, "forum"); }
    void showBigNative() { Log.d(TAG, "show big native"); }
    void hideBigNative() { Log.d(TAG, "hide big native"); }
    void checkBigNative() { Log.d(TAG, "check big native"); }
    void openMoreGame() { Log.d(TAG, "more games"); }

    boolean videoReady() { return videoReady; }
    boolean interstitialReady() { return interstitialReady; }
    boolean bigNativeReady() { return false; }
    boolean hasExitDialog() { return false; }
}
