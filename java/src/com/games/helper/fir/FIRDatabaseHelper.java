package com.games.helper.fir;

import com.games.desktop.CallRecorder;
import com.games.desktop.Script;

/**
 * Desktop stand-in of the phone's analytics and remote-configuration helper. Every call is recorded.
 * {@link #getConfigAds} answers through the script (call {@code FIRDatabaseHelper.getConfigAds}; by default from a
 * Java thread after a short delay, as a remote fetch would) with the values of the keys
 * {@code FIRDatabaseHelper.config.<field>}, field one of linkMoreGame, idxShowFull, idxShowNative, total, deltaMs,
 * over4Show. The numbers are read as Java longs, as the phone's remote configuration hands them over.
 */
public final class FIRDatabaseHelper {
    private static final long ANSWER_DELAY_MS = 300;
    private static final String CONFIG = "FIRDatabaseHelper.config.";
    private static final String DEFAULT_MORE_GAMES =
        "Sky Courier,https://play.google.com/store/apps/details?id=com.example.skycourier,"
        + "https://example.com/promo/skycourier.png;"
        + "Reef Diver,https://play.google.com/store/apps/details?id=com.example.reefdiver,"
        + "https://example.com/promo/reefdiver.png;"
        + "Brick Tower,https://play.google.com/store/apps/details?id=com.example.bricktower,"
        + "https://example.com/promo/bricktower.png";

    private FIRDatabaseHelper() {}

    public static native void onConfigAds(String linkMoreGame, String idxShowFull, String idxShowNative, long total,
                                          long deltaMs, long over4Show);

    public static void getConfigAds() {
        CallRecorder.record("FIRDatabaseHelper", "getConfigAds");
        Script.answer("FIRDatabaseHelper.getConfigAds", 0, "java", ANSWER_DELAY_MS, status -> onConfigAds(
            Script.get(CONFIG + "linkMoreGame", DEFAULT_MORE_GAMES), Script.get(CONFIG + "idxShowFull", "0,2,2,0"),
            Script.get(CONFIG + "idxShowNative", "0,1"), longOf("total", 20), longOf("deltaMs", 15000),
            longOf("over4Show", 3)));
    }

    public static void logEventSelectContent(String first, String second) {
        CallRecorder.record("FIRDatabaseHelper", "logEventSelectContent", first, second);
    }

    public static void logEventPurchaseRefund(String first, float value, String second) {
        CallRecorder.record("FIRDatabaseHelper", "logEventPurchaseRefund", first, value, second);
    }

    public static void logEventLevelUp(int level, String text) {
        CallRecorder.record("FIRDatabaseHelper", "logEventLevelUp", level, text);
    }

    public static void setUserPropertyString(String name, String value) {
        CallRecorder.record("FIRDatabaseHelper", "setUserPropertyString", name, value);
    }

    public static void scribeToTopic(String topic) {
        CallRecorder.record("FIRDatabaseHelper", "scribeToTopic", topic);
    }

    private static long longOf(String field, long fallback) {
        String text = Script.get(CONFIG + field, null);
        if (text == null) return fallback;
        try {
            return Long.parseLong(text.trim());
        } catch (NumberFormatException e) {
            System.err.println("FIRDatabaseHelper: " + CONFIG + field + "=" + text + " is not a long");
            return fallback;
        }
    }
}
