package com.android.vending.billing.helper;

import com.games.desktop.CallRecorder;
import com.games.desktop.Script;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.nio.file.StandardCopyOption;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.UUID;

/**
 * Desktop stand-in of the phone's store billing helper. Every call is recorded; each purchase is answered through
 * {@link #onPurchase} the way a phone's store answers: later, from a Java thread of its own, unless scripted
 * otherwise. Default answer: paid.
 *
 * <p>Script keys, for the n-th call of a method in this process (counted from 1) first, then for every call:
 * {@code BillingHelper.<method>.<n>.<field>}, then {@code BillingHelper.<method>.<field>}, with the fields
 * {@code status} (a number or a name: {@code paid}, {@code cancelled}, {@code failed}), {@code thread}
 * ({@code caller}, {@code java}, {@code held}, {@code none}; then {@code default.thread}), {@code delayMs}
 * (then {@code default.delayMs}), {@code type} (the purchase type reported back) and {@code throw} ({@code before}:
 * the call throws without answering, as a store whose service is gone; {@code after}: it answers as scripted and
 * then throws).
 *
 * <p>An answer carries the product id as its first string and, as its second, a purchase token unique across
 * launches, as a phone's store does; the game credits each token once.
 *
 * <p>The store's ledger: with {@code BillingHelper.ledger} naming a file, every answer that is due but not yet
 * delivered is kept there (written before the purchase call returns), and an answer leaves it once the game's
 * native has taken it and saved it (entries are matched by token): one the game could only hold in memory, its saved
 * store taking no write, stays owed. {@link #connect}, run when the game's library has been loaded
 * (as a phone's helper connects when its activity starts), delivers what the ledger still holds, so a purchase
 * answered after the game was killed reaches the next launch. Redelivered answers come from a Java thread
 * ({@code BillingHelper.redeliver.thread}, {@code BillingHelper.redeliver.delayMs} change that). With
 * {@code BillingHelper.keepDelivered=true} a delivered answer stays in the ledger, as when the game was killed after
 * taking it but before the store heard so; it is then delivered again at every connection. Thread safe.
 */
public final class BillingHelper {
    public static final int FAILED = 0;
    public static final int PAID = 1;
    public static final int CANCELLED = 2;

    /** Types the store reports; the game sends 0 and 2 to its plain handler and the others to the consume one. */
    public static final int TYPE_PURCHASE = 0;
    public static final int TYPE_CONSUME = 1;
    public static final int TYPE_SERVER = 2;
    public static final int TYPE_CONSUME_SERVER = 3;

    private static final String PREFIX = "BillingHelper.";
    private static final long ANSWER_DELAY_MS = 800;

    private static final Map<String, Integer> callCounts = new HashMap<>();
    private static final Object ledgerLock = new Object();

    private BillingHelper() {}

    public static native void onPurchase(int type, int result, String first, String second);

    /** True while the game holds the answer with this token in memory only, its saved store taking no write. */
    private static native boolean isAnswerUnsaved(String token);

    public static void purchase(String productId) {
        CallRecorder.record("BillingHelper", "purchase", productId);
        answerPurchase("purchase", TYPE_PURCHASE, productId);
    }

    public static void purchaseWithConsume(String productId) {
        CallRecorder.record("BillingHelper", "purchaseWithConsume", productId);
        answerPurchase("purchaseWithConsume", TYPE_CONSUME, productId);
    }

    /** The server variants: {@code first} is taken as the product id, {@code second} as the payload. */
    public static void purchaseServer(String first, String second) {
        CallRecorder.record("BillingHelper", "purchaseServer", first, second);
        answerPurchase("purchaseServer", TYPE_SERVER, first);
    }

    public static void purchaseWithConsumeServer(String first, String second) {
        CallRecorder.record("BillingHelper", "purchaseWithConsumeServer", first, second);
        answerPurchase("purchaseWithConsumeServer", TYPE_CONSUME_SERVER, first);
    }

    /** A server's confirmation handed back by the game; the desktop store only records it. */
    public static void onPurchaseServer(String text) {
        CallRecorder.record("BillingHelper", "onPurchaseServer", text);
    }

    /** Delivers every answer the ledger still holds; returns how many. */
    public static int connect() {
        List<Answer> due;
        synchronized (ledgerLock) {
            due = readLedger();
        }
        if (due.isEmpty()) return 0;
        CallRecorder.record("BillingHelper", "connect", due.size());
        String mode = Script.get(PREFIX + "redeliver.thread", "java");
        long delayMs = Math.max(0, Script.getInt(PREFIX + "redeliver.delayMs", 0));
        for (Answer answer : due) Script.deliver(PREFIX + "redeliver", mode, delayMs, () -> deliver(answer));
        return due.size();
    }

    /** Forgets the per-method call counts (tests: a new launch of the process). */
    public static void resetCounts() {
        synchronized (callCounts) {
            callCounts.clear();
        }
    }

    private static void answerPurchase(String method, int defaultType, String productId) {
        int n;
        synchronized (callCounts) {
            n = callCounts.merge(method, 1, Integer::sum);
        }
        String call = PREFIX + method;
        String nth = call + "." + n;
        int status = statusField(nth, call);
        int type = intField(nth, call, "type", defaultType);
        String mode = Script.get(nth + ".thread", Script.get(call + ".thread", Script.get("default.thread", "java")));
        long delayMs = Math.max(0, intField(nth, call, "delayMs", Script.getInt("default.delayMs", (int) ANSWER_DELAY_MS)));
        String failure = Script.get(nth + ".throw", Script.get(call + ".throw", ""));
        if ("before".equals(failure)) throw new IllegalStateException("scripted failure of " + method);
        if (!"none".equals(mode)) {
            Answer answer = newAnswer(type, status, productId);
            synchronized (ledgerLock) {
                List<Answer> ledger = readLedger();
                ledger.add(answer);
                writeLedger(ledger);
            }
            Script.deliver(call, mode, delayMs, () -> deliver(answer));
        }
        if ("after".equals(failure))
            throw new IllegalStateException("scripted failure of " + method + " after its answer");
    }

    private static void deliver(Answer answer) {
        onPurchase(answer.type, answer.result, answer.first, answer.second);
        if (Script.getBoolean(PREFIX + "keepDelivered", false)) return;
        // Still owed: a kill before the game saves it would lose it. The next connection delivers it again.
        if (isAnswerUnsaved(answer.second)) return;
        synchronized (ledgerLock) {
            List<Answer> ledger = readLedger();
            ledger.removeIf(a -> a.second.equals(answer.second));
            writeLedger(ledger);
        }
    }

    private static int statusField(String nth, String call) {
        String key = Script.has(nth + ".status") ? nth + ".status" : call + ".status";
        String value = Script.get(key, null);
        if (value == null) return PAID;
        switch (value.trim()) {
        case "paid":
            return PAID;
        case "cancelled":
            return CANCELLED;
        case "failed":
            return FAILED;
        default:
            return Script.getInt(key, PAID);
        }
    }

    private static int intField(String nth, String call, String field, int fallback) {
        return Script.getInt(nth + "." + field, Script.getInt(call + "." + field, fallback));
    }

    // The token is random, so it never repeats across launches the way a process id and a counter do.
    private static Answer newAnswer(int type, int result, String productId) {
        String product = productId == null ? "" : productId.replaceAll("[\\t\\r\\n]", " ");
        return new Answer(type, result, product, "desktop-" + UUID.randomUUID());
    }

    // ---- ledger file: one answer a line, "type<TAB>result<TAB>first<TAB>second" ------------------------------

    private static Path ledgerPath() {
        String path = Script.get(PREFIX + "ledger", null);
        return path == null || path.isEmpty() ? null : Paths.get(path);
    }

    private static List<Answer> readLedger() {
        List<Answer> answers = new ArrayList<>();
        Path path = ledgerPath();
        if (path == null || !Files.exists(path)) return answers;
        try {
            for (String line : Files.readAllLines(path, StandardCharsets.UTF_8)) {
                String[] f = line.split("\t", 4);
                if (f.length != 4) continue;
                try {
                    answers.add(new Answer(Integer.parseInt(f[0]), Integer.parseInt(f[1]), f[2], f[3]));
                } catch (NumberFormatException e) {
                    System.err.println("BillingHelper: skipping a bad ledger line in " + path);
                }
            }
        } catch (IOException e) {
            System.err.println("BillingHelper: cannot read the ledger " + path + ": " + e.getMessage());
        }
        return answers;
    }

    // Written whole to a file beside it and moved over, so a kill leaves the old or the new ledger.
    private static void writeLedger(List<Answer> answers) {
        Path path = ledgerPath();
        if (path == null) return;
        StringBuilder text = new StringBuilder();
        for (Answer a : answers)
            text.append(a.type).append('\t').append(a.result).append('\t').append(a.first).append('\t')
                .append(a.second).append('\n');
        Path next = path.resolveSibling(path.getFileName() + ".next");
        try {
            Files.write(next, text.toString().getBytes(StandardCharsets.UTF_8));
            Files.move(next, path, StandardCopyOption.REPLACE_EXISTING, StandardCopyOption.ATOMIC_MOVE);
        } catch (IOException e) {
            System.err.println("BillingHelper: cannot write the ledger " + path + ": " + e.getMessage());
        }
    }

    private static final class Answer {
        final int type;
        final int result;
        final String first;
        final String second;

        Answer(int type, int result, String first, String second) {
            this.type = type;
            this.result = result;
            this.first = first;
            this.second = second;
        }
    }
}
