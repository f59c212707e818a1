package com.games.helper.video;

import com.games.desktop.CallRecorder;
import com.games.desktop.Script;

/**
 * Desktop stand-in of the phone's video player. Calls are recorded. {@link #initVideo} plays a video that
 * "finishes" at once: the events listed in {@code VideoHelper.initVideo.events} (comma-separated, from
 * {@code onClickFull}, {@code onClickFull:false}, {@code onRotateToland}, {@code onRotateToport},
 * {@code onClickClose}; default {@code onClickClose}) reach the game in order, on the scripted thread
 * ({@code VideoHelper.initVideo.thread}, default a Java thread of its own).
 */
public final class VideoHelper {
    private VideoHelper() {}

    public static native void onClickClose();
    public static native void onRotateToland();
    public static native void onRotateToport();
    public static native void onClickFull(boolean full);

    public static void initVideo() {
        CallRecorder.record("VideoHelper", "initVideo");
        final String events = Script.get("VideoHelper.initVideo.events", "onClickClose");
        String mode = Script.get("VideoHelper.initVideo.thread", Script.get("default.thread", "java"));
        Script.deliver("VideoHelper.initVideo", mode, 0, () -> {
            for (String event : events.split(",")) fire(event.trim());
        });
    }

    public static void setVisibleBtClose(boolean visible) {
        CallRecorder.record("VideoHelper", "setVisibleBtClose", visible);
    }

    public static void setEnableRotate(boolean enable) {
        CallRecorder.record("VideoHelper", "setEnableRotate", enable);
    }

    public static void setFullScreen(boolean full) {
        CallRecorder.record("VideoHelper", "setFullScreen", full);
    }

    public static void showProgress(boolean show) {
        CallRecorder.record("VideoHelper", "showProgress", show);
    }

    private static void fire(String event) {
        switch (event) {
        case "onClickClose": onClickClose(); break;
        case "onRotateToland": onRotateToland(); break;
        case "onRotateToport": onRotateToport(); break;
        case "onClickFull": onClickFull(true); break;
        case "onClickFull:false": onClickFull(false); break;
        case "": break;
        default: System.err.println("VideoHelper: unknown scripted event " + event); break;
        }
    }
}
