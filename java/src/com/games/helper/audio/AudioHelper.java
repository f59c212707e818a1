package com.games.helper.audio;

import com.games.desktop.CallRecorder;
import com.games.desktop.Script;

/**
 * Desktop stand-in of the phone's sound recorder. Calls are recorded. {@link #startRecord} hands one buffer of
 * samples to the game as the phone's recorder does, from a Java thread of its own by default (call
 * {@code AudioHelper.startRecord}): {@code AudioHelper.startRecord.samples} is a comma-separated list of floats
 * (default {@code 0.5,-0.25,0.125}; {@code <null>} hands over a null array, an empty value no buffer at all) and
 * {@code AudioHelper.startRecord.count} the count sent with it (default: the list's length).
 */
public final class AudioHelper {
    private AudioHelper() {}

    public static native void onRecord(int count, float[] samples);

    public static void startRecord() {
        CallRecorder.record("AudioHelper", "startRecord");
        String text = Script.get("AudioHelper.startRecord.samples", "0.5,-0.25,0.125");
        if (text.isEmpty()) return;
        final float[] samples = "<null>".equals(text) ? null : parse(text);
        final int count = Script.getInt("AudioHelper.startRecord.count", samples == null ? 0 : samples.length);
        String mode = Script.get("AudioHelper.startRecord.thread", Script.get("default.thread", "java"));
        Script.deliver("AudioHelper.startRecord", mode, 0, () -> onRecord(count, samples));
    }

    public static void stopRecord() {
        CallRecorder.record("AudioHelper", "stopRecord");
    }

    private static float[] parse(String text) {
        String[] parts = text.split(",");
        float[] values = new float[parts.length];
        for (int i = 0; i < parts.length; ++i) values[i] = Float.parseFloat(parts[i].trim());
        return values;
    }
}
