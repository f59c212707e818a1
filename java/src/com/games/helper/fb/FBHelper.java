package com.games.helper.fb;

import com.games.desktop.CallRecorder;

/** Desktop stand-in of the phone's social-network helper; calls are recorded. */
public final class FBHelper {
    private FBHelper() {}

    public static void logEvent(String name) {
        CallRecorder.record("FBHelper", "logEvent", name);
    }
}
