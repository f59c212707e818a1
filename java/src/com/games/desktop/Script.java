package com.games.desktop;

import java.io.FileInputStream;
import java.io.IOException;
import java.io.InputStream;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.Properties;
import java.util.function.IntConsumer;

/**
 * The scripted answers of the desktop Java side: what the phone's services would have answered.
 * Keys name a call and a field, e.g. {@code AdsHelper.showGift.status=5}. Values come, first match wins,
 * from {@link #set} (tests, through JNI), from system properties {@code rungun.script.<key>}, and from the
 * properties file named by the system property {@code rungun.script}.
 *
 * <p>For an answered call {@code <call>}:
 * <ul>
 * <li>{@code <call>.status}: the integer status delivered (a number, or a name defined as
 *     {@code status.<name>=<number>}, so a file can say {@code AdsHelper.showGift.status=watched});</li>
 * <li>{@code <call>.thread}: {@code caller} (default: answered on the calling thread before the call returns),
 *     {@code java} (a Java thread of its own), {@code held} (kept until {@link #releaseHeld}), or {@code none}
 *     (never answered, as when the network never replies);</li>
 * <li>{@code <call>.delayMs}: milliseconds the answering thread waits first (default 0; tests keep it 0).</li>
 * </ul>
 * Thread safe.
 */
public final class Script {
    private static final String FILE_PROPERTY = "rungun.script";
    private static final String PROPERTY_PREFIX = "rungun.script.";

    private static final Map<String, String> overrides = new HashMap<>();
    private static final List<Runnable> held = new ArrayList<>();
    private static final List<Thread> answering = new ArrayList<>();
    private static Properties file;

    private Script() {}

    /** The scripted value of {@code key}, or {@code fallback}. */
    public static String get(String key, String fallback) {
        synchronized (overrides) {
            if (overrides.containsKey(key)) return overrides.get(key);
        }
        String property = System.getProperty(PROPERTY_PREFIX + key);
        if (property != null) return property;
        String fromFile = loadedFile().getProperty(key);
        return fromFile != null ? fromFile.trim() : fallback;
    }

    public static boolean has(String key) {
        return get(key, null) != null;
    }

    /** An integer value; a name is looked up as {@code status.<name>}; unreadable values give the fallback. */
    public static int getInt(String key, int fallback) {
        String value = get(key, null);
        if (value == null) return fallback;
        Integer number = parseInt(value);
        if (number == null) number = parseInt(get("status." + value, ""));
        if (number == null) {
            System.err.println("Script: " + key + "=" + value + " is neither a number nor a status name");
            return fallback;
        }
        return number;
    }

    public static boolean getBoolean(String key, boolean fallback) {
        String value = get(key, null);
        return value == null ? fallback : Boolean.parseBoolean(value);
    }

    /** Overrides {@code key} for the rest of the run; a null value removes the override. */
    public static void set(String key, String value) {
        synchronized (overrides) {
            if (value == null) overrides.remove(key);
            else overrides.put(key, value);
        }
    }

    /** Drops every override and held answer and reads the file again at next use. */
    public static void reset() {
        synchronized (overrides) {
            overrides.clear();
            file = null;
        }
        synchronized (held) {
            held.clear();
        }
    }

    /**
     * Answers the call {@code call} as scripted: {@code deliver} receives the status
     * ({@code defaultStatus} when none is scripted) on the scripted thread after the scripted delay.
     */
    public static void answer(String call, int defaultStatus, IntConsumer deliver) {
        answer(call, defaultStatus, "caller", 0, deliver);
    }

    /**
     * As {@link #answer(String, int, IntConsumer)}, for a stand-in that answers the way its phone counterpart does:
     * when the call scripts no thread or delay, the keys {@code default.thread} and {@code default.delayMs} apply,
     * and failing those {@code defaultThread} and {@code defaultDelayMs}.
     */
    public static void answer(String call, int defaultStatus, String defaultThread, long defaultDelayMs,
                              IntConsumer deliver) {
        final int status = getInt(call + ".status", defaultStatus);
        final long delayMs = Math.max(0, getInt(call + ".delayMs", getInt("default.delayMs", (int) defaultDelayMs)));
        final String mode = get(call + ".thread", get("default.thread", defaultThread));
        deliver(call, mode, delayMs, () -> deliver.accept(status));
    }

    /**
     * Runs {@code answer} the way {@code mode} says ({@code caller}, {@code java}, {@code held} or {@code none}),
     * after {@code delayMs}; for stand-ins that work out their answer themselves. {@code call} names the thread.
     */
    public static void deliver(String call, String mode, long delayMs, Runnable answer) {
        Runnable run = () -> {
            pause(delayMs);
            answer.run();
        };
        switch (mode) {
        case "none":
            break;
        case "held":
            synchronized (held) {
                held.add(run);
            }
            break;
        case "java": {
            Thread thread = new Thread(run, "script-" + call);
            thread.setDaemon(true);
            synchronized (answering) {
                answering.add(thread);
            }
            thread.start();
            break;
        }
        case "caller":
            run.run();
            break;
        default:
            System.err.println("Script: " + call + ".thread=" + mode + " is not caller, java, held or none");
            run.run();
            break;
        }
    }

    public static int heldCount() {
        synchronized (held) {
            return held.size();
        }
    }

    /** Delivers every held answer, in order, on the calling thread; returns how many. */
    public static int releaseHeld() {
        List<Runnable> due;
        synchronized (held) {
            due = new ArrayList<>(held);
            held.clear();
        }
        for (Runnable run : due) run.run();
        return due.size();
    }

    /** Delivers every held answer, in order, on a new Java thread and waits for it; returns how many. */
    public static int releaseHeldOnJavaThread() throws InterruptedException {
        final int[] count = new int[1];
        Thread thread = new Thread(() -> count[0] = releaseHeld(), "script-release");
        thread.start();
        thread.join();
        return count[0];
    }

    /** Waits until every answer thread started so far has delivered; returns how many there were. */
    public static int joinAnswerThreads() throws InterruptedException {
        List<Thread> started;
        synchronized (answering) {
            started = new ArrayList<>(answering);
            answering.clear();
        }
        for (Thread thread : started) thread.join();
        return started.size();
    }

    private static Properties loadedFile() {
        synchronized (overrides) {
            if (file != null) return file;
            file = new Properties();
            String path = System.getProperty(FILE_PROPERTY);
            if (path != null && !path.isEmpty()) {
                try (InputStream in = new FileInputStream(path)) {
                    file.load(new java.io.InputStreamReader(in, java.nio.charset.StandardCharsets.UTF_8));
                } catch (IOException e) {
                    System.err.println("Script: cannot read " + path + ": " + e.getMessage());
                }
            }
            return file;
        }
    }

    private static Integer parseInt(String text) {
        try {
            return Integer.valueOf(text.trim());
        } catch (NumberFormatException e) {
            return null;
        }
    }

    private static void pause(long ms) {
        if (ms <= 0) return;
        try {
            Thread.sleep(ms);
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
    }
}
