package com.games.helper.game;

import com.games.desktop.CallRecorder;

/** Desktop stand-in of the phone's leaderboard helper; calls are recorded. */
public final class GGHelper {
    private GGHelper() {}

    public static void submitScore(int score, String board) {
        CallRecorder.record("GGHelper", "submitScore", score, board);
    }

    public static void showLeaderBoard(String board) {
        CallRecorder.record("GGHelper", "showLeaderBoard", board);
    }
}
