package com.games.helper.game;

import com.games.desktop.CallRecorder;
import com.games.desktop.Script;

/**
 * Desktop stand-in of the phone's GameHelper: web pages, store, sharing, SMS and pictures. Every call is recorded.
 * {@link #sendSms} is answered through the script (call {@code GameHelper.sendSms}, default result 1, sent) from a
 * Java thread after a short delay, as the phone's SMS service would; the install checks answer the booleans scripted
 * under their names (default false).
 */
public final class GameHelper {
    public static final int SMS_SENT = 1;
    private static final long ANSWER_DELAY_MS = 300;

    private GameHelper() {}

    public static native void onSendSms(int result);
    public static native void setTimeSubmit(long time);
    public static native void onChangeNetwork(int state);

    public static void openWeb(String url) {
        CallRecorder.record("GameHelper", "openWeb", url);
    }

    public static void gotoStore(String link) {
        CallRecorder.record("GameHelper", "gotoStore", link);
    }

    public static void rate() {
        CallRecorder.record("GameHelper", "rate");
    }

    public static void sendSms(String number, String text) {
        CallRecorder.record("GameHelper", "sendSms", number, text);
        Script.answer("GameHelper.sendSms", SMS_SENT, "java", ANSWER_DELAY_MS, GameHelper::onSendSms);
    }

    public static void callPhone(String number) {
        CallRecorder.record("GameHelper", "callPhone", number);
    }

    public static void shareApp() {
        CallRecorder.record("GameHelper", "shareApp");
    }

    public static void shareImg(String first, String second) {
        CallRecorder.record("GameHelper", "shareImg", first, second);
    }

    public static boolean checkInstallStep1(String scheme) {
        CallRecorder.record("GameHelper", "checkInstallStep1", scheme);
        return Script.getBoolean("GameHelper.checkInstallStep1", false);
    }

    public static boolean checkInstallStep2(String scheme) {
        CallRecorder.record("GameHelper", "checkInstallStep2", scheme);
        return Script.getBoolean("GameHelper.checkInstallStep2", false);
    }

    public static void reSizeImg(byte[] data, int length, String path, int width, int height) {
        CallRecorder.record("GameHelper", "reSizeImg", data, length, path, width, height);
    }

    public static void reSizeImg(String path, int width, int height) {
        CallRecorder.record("GameHelper", "reSizeImg", path, width, height);
    }
}
