package com.games.activities;

import com.games.desktop.CallRecorder;
import com.games.desktop.Script;

/** The desktop stand-in of the game's activity. */
public final class GameActivity {
    /** Scripted value that makes getDeviceId answer null, as a phone without an identifier would. */
    public static final String NULL_ID = "<null>";

    private GameActivity() {}

    /** The device identifier: script key {@code GameActivity.getDeviceId}, default "desktop-device-0". */
    public static String getDeviceId() {
        CallRecorder.record("GameActivity", "getDeviceId");
        String id = Script.get("GameActivity.getDeviceId", "desktop-device-0");
        return NULL_ID.equals(id) ? null : id;
    }
}
