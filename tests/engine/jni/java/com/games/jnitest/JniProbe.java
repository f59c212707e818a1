package com.games.jnitest;

import com.games.desktop.CallRecorder;
import com.games.desktop.Script;

/** Java end of the JNI tests: values to echo, threads that call natives back, and deliberate failures. */
public final class JniProbe {
    /** Vietnamese with tone marks, and two characters outside the BMP (U+1F600, U+1D11E). */
    public static final String MIXED = "Tiếng Việt: Trường Sơn, đạn, bắn! \uD83D\uDE00 \uD83C\uDFAE \uD834\uDD1E";

    private JniProbe() {}

    static native void onValue(int value, String text);
    static native void onStatus(int status);
    static native void onSamples(int count, float[] samples);
    static native int callHelperLoop(int times);

    /** Calls onValue from a new Java thread and waits for it to end. */
    public static void callOnValueFromThread(int value, String text) throws InterruptedException {
        Thread thread = new Thread(() -> onValue(value, text), "probe-caller");
        thread.start();
        thread.join();
    }

    /** Calls onValue with a null text from a new Java thread and waits for it to end. */
    public static void callOnValueWithNullFromThread(int value) throws InterruptedException {
        callOnValueFromThread(value, null);
    }

    public static String mixed() { return MIXED; }
    public static String nullText() { return null; }
    public static String echo(String text) { return text; }
    public static boolean isMixed(String text) { return MIXED.equals(text); }
    public static int utf16Length(String text) { return text.length(); }
    public static int codePointCount(String text) { return text.codePointCount(0, text.length()); }
    public static int codePointAt(String text, int index) {
        return text.codePointAt(text.offsetByCodePoints(0, index));
    }

    public static String describe(int i, boolean z, long j, float f, double d, String s, byte[] bytes) {
        StringBuilder text = new StringBuilder();
        text.append(i).append('|').append(z).append('|').append(j).append('|').append(f).append('|').append(d)
            .append('|').append(s).append('|');
        for (byte b : bytes) text.append(b).append(',');
        return text.toString();
    }

    public static int add(int a, int b) { return a + b; }
    public static long twice(long value) { return value * 2; }
    public static boolean not(boolean value) { return !value; }
    public static void noop() {}

    public static void fail() { throw new IllegalStateException("scripted failure"); }
    public static boolean failBoolean() { throw new IllegalStateException("scripted failure"); }
    public static int failInt() { throw new IllegalStateException("scripted failure"); }
    public static long failLong() { throw new IllegalStateException("scripted failure"); }
    public static String failString() { throw new IllegalStateException("scripted failure"); }

    /** Sends `count` samples 0.5, 1.5, ... to onSamples; true when the array is unchanged afterwards. */
    public static boolean sendSamples(int count) {
        float[] samples = new float[count];
        for (int i = 0; i < count; ++i) samples[i] = i + 0.5f;
        onSamples(count, samples);
        for (int i = 0; i < count; ++i)
            if (samples[i] != i + 0.5f) return false;
        return true;
    }

    public static void sendNullSamples() { onSamples(0, null); }

    /** Records the call and answers it through the script with onStatus (default status 0). */
    public static void ask(int id, String text) {
        CallRecorder.record("JniProbe", "ask", id, text);
        Script.answer("JniProbe.ask", 0, JniProbe::onStatus);
    }

    /** Answers through the script under the given call name. */
    public static void askAs(String call) {
        Script.answer(call, -1, JniProbe::onStatus);
    }

    public static String currentThreadName() { return Thread.currentThread().getName(); }

    /** Live Java threads with this name (attached native threads show under their attach name). */
    public static int liveThreadsNamed(String name) {
        int n = 0;
        for (Thread thread : Thread.getAllStackTraces().keySet())
            if (thread.getName().equals(name)) ++n;
        return n;
    }
}
