package com.skimball.game;

import android.os.Build;
import android.os.Bundle;
import android.util.Log;
import android.view.HapticFeedbackConstants;

import java.util.ArrayList;
import java.util.List;
import java.util.Locale;

import org.libsdl.app.SDLActivity;

/**
 * The game's activity. The game calls ReciveMessageFromHost and the four flag methods on its own
 * thread through JNI; answers go back with sendToGame, which only queues them for the game's
 * main thread, so any thread may call it.
 *
 * The channel SDK starts only once the player has agreed to the user agreement and the privacy
 * policy (asked on the first launch, remembered after). Until then the game's calls are held and
 * its flags read false; the game's own start-up does not wait, the SDK's answers simply come later.
 */
public class SkimballActivity extends SDLActivity {
    private static final String TAG = "Skimball";

    // Codes the game sends.
    static final int LOGIN = 1;
    static final int SHOW_INTER_VIDEO = 3;
    static final int BANNER_AD = 4;
    static final int SHOW_REWARDED_VIDEO = 5;
    static final int EXIT = 8;
    static final int SHOW_SPLASH = 11;
    static final int QUERY_GAME_DATA = 12;
    static final int OPEN_MOMENT = 13;
    static final int HIDE_BANNER = 14;
    static final int HIDE_BIG_NATIVE = 16;
    static final int CHECK_BIG_NATIVE = 17;
    static final int OPEN_MORE_GAME = 18;
    static final int SHOW_BIG_NATIVE = 19;

    // Codes the game understands.
    static final int INIT_SDK_SUCCESSFUL = 0;
    static final int INIT_SDK_FAIL = 1;
    static final int LOGIN_SUCCESS = 2;
    static final int LOGIN_FAIL = 3;
    static final int ON_RESULT = 7;
    static final int LOG_OUT = 9;
    static final int ON_SWITCH_ACCOUNT = 10;

    private ChannelSdk sdk;
    private final WindowArea windowArea = new WindowArea();
    // Read by the game's thread for the flags; written once on the UI thread.
    private volatile boolean sdkStarted;
    // The game's calls made before the SDK started; UI thread only.
    private final List<HeldCall> held = new ArrayList<>();
    // Answers made before the game could take them (the game binds sendToGame on its own thread,
    // after onCreate); sent on the game's first call. Guarded by this.
    private final List<String> unsent = new ArrayList<>();
    private boolean gameBound;

    private static final class HeldCall {
        final int type;
        final String msg;
        HeldCall(int type, String msg) {
            this.type = type;
            this.msg = msg;
        }
    }

    /** Bound by the game (RegisterNatives) before it calls the activity. */
    public static native void sendToGame(String json);

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        // Before SDL's onCreate: the game's thread starts from there and reads the files at once.
        AssetCopy.run(this);
        super.onCreate(savedInstanceState);
        windowArea.install(getWindow().getDecorView());
        if (Build.VERSION.SDK_INT >= Build.VERSION_CODES.TIRAMISU) {
            BackGesture.register(this);
        }
        sdk = new ChannelSdk(this);
        Consent consent = new Consent(this);
        if (consent.given()) {
            startSdk();
        } else {
            consent.ask(this::startSdk);
        }
    }

    @Override
    protected void onDestroy() {
        super.onDestroy();
        // The game's native side keeps its state in static storage made for one run: a later
        // launch gets a fresh process rather than a second SDL_main in this one. So does an
        // activity the system re-creates (a change the game does not take while running): the
        // new one starts from the store, as any launch does.
        if (isFinishing() || isChangingConfigurations()) {
            System.exit(0);
        }
    }

    /** UI thread: the player has agreed, now or on an earlier launch. */
    private void startSdk() {
        if (sdkStarted) return;
        sdkStarted = true;
        sdk.init();
        for (HeldCall call : held) {
            dispatch(call.type, call.msg);
        }
        held.clear();
    }

    /** Called on the game's thread; the SDK's work goes over to the UI thread. */
    public void ReciveMessageFromHost(final int type, final String msg) {
        gameCalled();
        runOnUiThread(() -> {
            if (sdkStarted) {
                dispatch(type, msg);
            } else {
                held.add(new HeldCall(type, msg));
            }
        });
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
    public boolean getIntersFlag() { gameCalled(); return sdkStarted && sdk.interstitialReady(); }
    public boolean getVideoFlag() { gameCalled(); return sdkStarted && sdk.videoReady(); }
    public boolean getBigNativeFlag() { gameCalled(); return sdkStarted && sdk.bigNativeReady(); }
    public boolean isSupportExit() { gameCalled(); return sdkStarted && sdk.hasExitDialog(); }

    /** The game's vibration, on its thread: one short haptic pulse of the game's view, which needs
     *  no permission and follows the phone's own touch-feedback setting. */
    public void vibrate() {
        gameCalled();
        runOnUiThread(() -> getWindow().getDecorView().performHapticFeedback(HapticFeedbackConstants.LONG_PRESS));
    }

    /** The window's insets (system bars and display cutout), left, top, right, bottom in pixels;
     *  read on the game's thread. */
    public int[] safeInsets() { return windowArea.insets(); }

    /** The player asked the system for no animations; read on the game's thread. */
    public boolean reducedMotion() { return WindowArea.reducedMotion(this); }

    /** Any call from the game shows that sendToGame is bound: send what waited for it. */
    private synchronized void gameCalled() {
        if (gameBound) return;
        gameBound = true;
        for (String json : unsent) {
            sendToGame(json);
        }
        unsent.clear();
    }

    /** Sends one answer in the game's format {"type":code,"msg":text}; any thread. */
    synchronized void answer(int type, String msg) {
        String json = answerJson(type, msg);
        if (gameBound) {
            sendToGame(json);
        } else {
            unsent.add(json);
        }
    }

    static String answerJson(int type, String msg) {
        StringBuilder out = new StringBuilder("{\"type\":").append(type).append(",\"msg\":\"");
        String text = msg == null ? "" : msg;
        for (int i = 0; i < text.length(); i++) {
            char c = text.charAt(i);
            switch (c) {
                case '"': out.append("\\\""); break;
                case '\\': out.append("\\\\"); break;
                case '\n': out.append("\\n"); break;
                case '\r': out.append("\\r"); break;
                case '\t': out.append("\\t"); break;
                default:
                    if (c < 0x20) {
                        out.append(String.format(Locale.ROOT, "\\u%04x", (int) c));
                    } else {
                        out.append(c);
                    }
                    break;
            }
        }
        return out.append("\"}").toString();
    }
}
