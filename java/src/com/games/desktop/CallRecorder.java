package com.games.desktop;

import java.util.ArrayList;
import java.util.List;

/**
 * Every call the game makes into the desktop Java side, in order, with its arguments, as text lines
 * such as {@code AdsHelper.showGift(2)} or {@code GameHelper.sendSms("8x77", "Nội dung")}. Native
 * tests read it through the static methods below; with -Drungun.recorder.print=true each call is
 * also printed, for a person running the game at the desktop. Thread safe.
 */
public final class CallRecorder {
    private static final List<String> calls = new ArrayList<>();

    private CallRecorder() {}

    /** Records {@code owner.method(args...)}; owner is the simple class name. */
    public static void record(String owner, String method, Object... args) {
        StringBuilder line = new StringBuilder(owner).append('.').append(method).append('(');
        for (int i = 0; i < args.length; ++i) {
            if (i > 0) line.append(", ");
            line.append(describe(args[i]));
        }
        String text = line.append(')').toString();
        synchronized (calls) {
            calls.add(text);
        }
        if (Boolean.getBoolean("rungun.recorder.print")) System.out.println("[java] " + text);
    }

    public static int count() {
        synchronized (calls) {
            return calls.size();
        }
    }

    /** The i-th call's line, null when out of range. */
    public static String entry(int index) {
        synchronized (calls) {
            return index >= 0 && index < calls.size() ? calls.get(index) : null;
        }
    }

    /** How many calls went to {@code name}, e.g. "AdsHelper.showGift". */
    public static int countOf(String name) {
        int n = 0;
        synchronized (calls) {
            for (String call : calls)
                if (isCallOf(call, name)) ++n;
        }
        return n;
    }

    /** The last call's line to {@code name}, null when there was none. */
    public static String last(String name) {
        synchronized (calls) {
            for (int i = calls.size() - 1; i >= 0; --i)
                if (isCallOf(calls.get(i), name)) return calls.get(i);
        }
        return null;
    }

    /** Every line, each ended by '\n'. */
    public static String dump() {
        StringBuilder all = new StringBuilder();
        synchronized (calls) {
            for (String call : calls) all.append(call).append('\n');
        }
        return all.toString();
    }

    public static void clear() {
        synchronized (calls) {
            calls.clear();
        }
    }

    private static boolean isCallOf(String call, String name) {
        return call.startsWith(name) && call.length() > name.length() && call.charAt(name.length()) == '(';
    }

    private static String describe(Object arg) {
        if (arg == null) return "null";
        if (arg instanceof String) return "\"" + arg + "\"";
        if (arg instanceof byte[]) return "byte[" + ((byte[]) arg).length + "]";
        if (arg instanceof float[]) return "float[" + ((float[]) arg).length + "]";
        if (arg instanceof Float) return Float.toString((Float) arg);
        return String.valueOf(arg);
    }
}
