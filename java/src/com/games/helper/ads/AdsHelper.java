package com.games.helper.ads;

import com.games.desktop.CallRecorder;
import com.games.desktop.Script;

/**
 * Desktop stand-in of the phone's AdsHelper. Every call is recorded; show calls are answered through the script
 * the way a phone's ad network answers: from a Java thread of its own after a short delay, unless scripted
 * otherwise. Default answers: an interstitial is shown ({@link #SHOWN}), a rewarded video is watched
 * ({@link #WATCHED}), a banner loads ({@link #SHOWN}), a native ad is shown and then closed ({@link #CLOSED}).
 * A status scripted for one network ({@code AdsHelper.showAdFull.<network>.status}) wins over the status of the call.
 */
public final class AdsHelper {
    /** The network could not show anything: the game's waterfall moves on. */
    public static final int FAILED = 0;
    /** Shown (and closed again); for banners: loaded. */
    public static final int SHOWN = 1;
    /** A rewarded video was watched to the end. */
    public static final int WATCHED = 5;
    /** A native ad was closed. */
    public static final int CLOSED = 7;
    /** The interstitial is not ready on this network; try the next one with the preload flag. */
    public static final int NOT_READY = 8;

    private static final long ANSWER_DELAY_MS = 300;
    private static final int BANNER_HEIGHT = 90;

    private static volatile boolean bannerShowing;

    private AdsHelper() {}

    public static native void enableAds(int v);
    public static native void onShowFull(int status, int networkId);
    public static native void onShowGift(int status, int networkId);
    public static native void onShowBanner(int status, int networkId);
    public static native void onShowNative(int status, int networkId);

    public static void init(String a1, String bannerUnit, String a3, String fullUnit, String giftUnit, String a6,
                            String a7, String a8, String appId, String a10, String a11) {
        CallRecorder.record("AdsHelper", "init", a1, bannerUnit, a3, fullUnit, giftUnit, a6, a7, a8, appId, a10, a11);
    }

    public static void loadFullIfNeed(int networkId) {
        CallRecorder.record("AdsHelper", "loadFullIfNeed", networkId);
    }

    public static void loadGiftIfNeed(int networkId) {
        CallRecorder.record("AdsHelper", "loadGiftIfNeed", networkId);
    }

    public static void loadNativeIfNeed(int networkId) {
        CallRecorder.record("AdsHelper", "loadNativeIfNeed", networkId);
    }

    public static void showAdFull(int networkId, boolean flag) {
        CallRecorder.record("AdsHelper", "showAdFull", networkId, flag);
        Script.answer(callFor("AdsHelper.showAdFull", networkId), SHOWN, "java", ANSWER_DELAY_MS,
                      status -> onShowFull(status, networkId));
    }

    public static void showGift(int networkId) {
        CallRecorder.record("AdsHelper", "showGift", networkId);
        Script.answer(callFor("AdsHelper.showGift", networkId), WATCHED, "java", ANSWER_DELAY_MS,
                      status -> onShowGift(status, networkId));
    }

    public static void showNative(int networkId, int param) {
        CallRecorder.record("AdsHelper", "showNative", networkId, param);
        Script.answer(callFor("AdsHelper.showNative", networkId), CLOSED, "java", ANSWER_DELAY_MS,
                      status -> onShowNative(status, networkId));
    }

    public static void showBanner(int where) {
        CallRecorder.record("AdsHelper", "showBanner", where);
        bannerShowing = true;
        Script.answer("AdsHelper.showBanner", SHOWN, "java", ANSWER_DELAY_MS,
                      status -> onShowBanner(status, Script.getInt("AdsHelper.showBanner.network", 0)));
    }

    public static void hideBanner() {
        CallRecorder.record("AdsHelper", "hideBanner");
        bannerShowing = false;
    }

    public static boolean isSHowbanner() {
        CallRecorder.record("AdsHelper", "isSHowbanner");
        return Script.getBoolean("AdsHelper.isSHowbanner", bannerShowing);
    }

    public static int getHeightBanner() {
        CallRecorder.record("AdsHelper", "getHeightBanner");
        return Script.getInt("AdsHelper.getHeightBanner", BANNER_HEIGHT);
    }

    public static boolean isGiftForShow() {
        CallRecorder.record("AdsHelper", "isGiftForShow");
        return Script.getBoolean("AdsHelper.isGiftForShow", true);
    }

    public static void hideNative() {
        CallRecorder.record("AdsHelper", "hideNative");
    }

    /** The per-network call name when its status is scripted, else the call's own. */
    private static String callFor(String call, int networkId) {
        String perNetwork = call + "." + networkId;
        return Script.has(perNetwork + ".status") ? perNetwork : call;
    }
}
