package com.games.helper.fb;

import com.games.desktop.CallRecorder;
import com.games.desktop.Script;

/**
 * Desktop stand-in of the phone's social-network helper. Every call is recorded; the requests that expect an
 * answer get one through the script, on the calling thread unless {@code <call>.thread} (or
 * {@code default.thread}) says otherwise:
 * <ul>
 * <li>{@code FBHelper.isLogin}: true or false (default false);</li>
 * <li>{@code FBHelper.login}: {@code .status} (default 1, logged in) and the four strings {@code .s1} to {@code .s4}
 *     (default "desktop-user", "Desktop User", "desktop-token", "");</li>
 * <li>{@code FBHelper.appInvite}: {@code .sent} (default true), then {@code .ids}, the invited ids joined by '|'
 *     (default "1001|1002|");</li>
 * <li>{@code FBHelper.gameInvite}: {@code .ids} (default "1001|1002|");</li>
 * <li>{@code FBHelper.gameChallenge}: {@code .answer} (default "challenge-sent");</li>
 * <li>{@code FBHelper.getScores}: {@code .status} (default 1) and {@code .json} ({@code <null>} for a null string;
 *     default one friend with score 120);</li>
 * <li>{@code FBHelper.submitScore}: answered with the submitted score;</li>
 * <li>{@code FBHelper.likeFB}: {@code .liked} (default: the asked value).</li>
 * </ul>
 * Any answer string scripted as {@code <null>} reaches the game as a null Java string.
 */
public final class FBHelper {
    private static final String DEFAULT_SCORES =
        "{\"data\":[{\"score\":120,\"user\":{\"name\":\"Desktop Friend\",\"id\":\"1001\"}}]}";

    private FBHelper() {}

    public static native void onLogin(int status, String s1, String s2, String s3, String s4);
    public static native void onGameinvite(String ids);
    public static native void onGameChallenge(String answer);
    public static native void onAppinvite(boolean sent);
    public static native void onLike(boolean liked);
    public static native void onGetScores(int status, String json);
    public static native void onSubmitScore(int score);

    public static boolean isLogin() {
        CallRecorder.record("FBHelper", "isLogin");
        return Script.getBoolean("FBHelper.isLogin", false);
    }

    public static void login() {
        CallRecorder.record("FBHelper", "login");
        final String s1 = text("FBHelper.login.s1", "desktop-user");
        final String s2 = text("FBHelper.login.s2", "Desktop User");
        final String s3 = text("FBHelper.login.s3", "desktop-token");
        final String s4 = text("FBHelper.login.s4", "");
        Script.answer("FBHelper.login", 1, status -> onLogin(status, s1, s2, s3, s4));
    }

    public static void appInvite() {
        CallRecorder.record("FBHelper", "appInvite");
        final boolean sent = Script.getBoolean("FBHelper.appInvite.sent", true);
        final String ids = text("FBHelper.appInvite.ids", "1001|1002|");
        Script.answer("FBHelper.appInvite", 0, status -> {
            onAppinvite(sent);
            onGameinvite(ids);
        });
    }

    public static void gameInvite() {
        CallRecorder.record("FBHelper", "gameInvite");
        final String ids = text("FBHelper.gameInvite.ids", "1001|1002|");
        Script.answer("FBHelper.gameInvite", 0, status -> onGameinvite(ids));
    }

    public static void gameChallenge(String first, String second, int number) {
        CallRecorder.record("FBHelper", "gameChallenge", first, second, number);
        final String answer = text("FBHelper.gameChallenge.answer", "challenge-sent");
        Script.answer("FBHelper.gameChallenge", 0, status -> onGameChallenge(answer));
    }

    public static void getScores() {
        CallRecorder.record("FBHelper", "getScores");
        final String json = text("FBHelper.getScores.json", DEFAULT_SCORES);
        Script.answer("FBHelper.getScores", 1, status -> onGetScores(status, json));
    }

    public static void submitScore(int score) {
        CallRecorder.record("FBHelper", "submitScore", score);
        Script.answer("FBHelper.submitScore", 0, status -> onSubmitScore(score));
    }

    public static void likeFB(boolean like, String url) {
        CallRecorder.record("FBHelper", "likeFB", like, url);
        final boolean liked = Script.getBoolean("FBHelper.likeFB.liked", like);
        Script.answer("FBHelper.likeFB", 0, status -> onLike(liked));
    }

    public static void logEvent(String name) {
        CallRecorder.record("FBHelper", "logEvent", name);
    }

    public static void logViewContent(String a, String b, String c) {
        CallRecorder.record("FBHelper", "logViewContent", a, b, c);
    }

    public static void logPurchased(int amount, String a, String b) {
        CallRecorder.record("FBHelper", "logPurchased", amount, a, b);
    }

    private static String text(String key, String fallback) {
        String value = Script.get(key, fallback);
        return "<null>".equals(value) ? null : value;
    }
}
