package com.skimball.game;

import android.os.Bundle;
import android.util.Log;

import java.util.ArrayList;
import java.util.List;

import org.json.JSONException;
import org.json.JSONObject;
import org.libsdl.app.SDLActivity;

/**
 * The game's activity. The game calls ReciveMessageFromHost and the four flag methods on its own
 * thread through JNI; answers go back with sendToGame, which only queues them for the game's
 * main thread, so any thread may call it.
 */
public class SkimballActivity extends SDLActivity {
    private static final String TAG = "Skimball";

    // Codes the game sends.
    private static final int LOGIN = 1;
    private static final int SHOW_INTER_VIDEO = 3;
    private static final int BANNER_AD = 4;
    private static final int SHOW_REWARDED_VIDEO = 5;
    private static final int EXIT = 8;
    private static final int SHOW_SPLASH = 11;
    private static final int QUERY_GAME_DATA = 12;
    private static final int OPEN_MOMENT = 13;
    private static final int HIDE_BANNER = 14;
    private static final int HIDE_BIG_NATIVE = 16;
    private static final int CHECK_BIG_NATIVE = 17;
    private static final int OPEN_MORE_GAME = 18;
    private static final int SHOW_BIG_NATIVE = 19;

    // Codes the game understands.
    static final int INIT_SDK_SUCCESSFUL = 0;
    static final int INIT_SDK_FAIL = 1;
    static final int LOGIN_SUCCESS = 2;
    static final int LOGIN_FAIL = 3;
    static final int ON_RESULT = 7;
    static final int LOG_OUT = 9;
    static final int ON_SWITCH_ACCOUNT = 10;

    private ChannelSdk sdk;
    // Answers made before the game has bound sendToGame (the SDK reports its start from onCreate,
    // the game's thread comes later); sent on the game's first call.
    private final List<String> unsent = new ArrayList<>();
    private boolean gameBound;

    /** Bound by the game (RegisterNatives) before it sends anything. */
    public static native void sendToGame(String json);

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        super.onCreate(savedInstanceState);
        sdk = new ChannelSdk(this);
        sdk.init();
    }

    /** Called on the game's thread; the SDK's UI work goes over to the UI thread. */
    public void ReciveMessageFromHost(final int type, final String msg) {
        flushUnsent();
        runOnUiThread(() -> dispatch(type, msg));
    }

    private synchronized void flushUnsent() {
        gameBound = true;
        for (String json : unsent) {
            sendToGame(json);
        }
        unsent.clear();
    }

    private void dispatch(int type, String msg) {
        switch (type) {
            case LOGIN: sdk.login(); break;
            case SHOW_INTER_VIDEO: sdk.showInterstitial(); break;
            case BANNER_AD: sdk.showBanner(msg); break;
            case SHOW_REWARDED_VIDEO: sdk.showRewardedVideo(); break;
            case EXIT: sdk.exit(); break;
            case SHOW_SPLASH: sdk.showSplash(); break;
            case QUERY_GAME_DATA: sdk.queryGameData(msg); break;
            case OPEN_MOMENT: sdk.openForum(); break;
            case HIDE_BANNER: sdk.hideBanner(); break;
            case HIDE_BIG_NATIVE: sdk.hideBigNative(); break;
            case CHECK_BIG_NATIVE: sdk.checkBigNative(); break;
            case OPEN_MORE_GAME: sdk.openMoreGame(); break;
            case SHOW_BIG_NATIVE: sdk.showBigNative(); break;
            default: Log.w(TAG, "unknown code from the game: " + type); break;
        }
    }

    // Flag queries: read on the game's thread, so they only look at volatile state.
    public boolean getIntersFlag() { return sdk != null && sdk.interstitialReady(); }
    public boolean getVideoFlag() { return sdk != null && sdk.videoReady(); }
    public boolean getBigNativeFlag() { return sdk != null && sdk.bigNativeReady(); }
    public boolean isSupportExit() { return sdk != null && sdk.hasExitDialog(); }

    /** Sends one answer in the game's format {"type":code,"msg":text}. */
    synchronized void answer(int type, String msg) {
        try {
            JSONObject json = new JSONObject();
            json.put("type", type);
            json.put("msg", msg);
            if (gameBound) {
                sendToGame(json.toString());
            } else {
                unsent.add(json.toString());
            }
        } catch (JSONException e) {
            Log.e(TAG, "cannot build the answer " + type, e);
        }
    }
}
