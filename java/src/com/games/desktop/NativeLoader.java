package com.games.desktop;

import com.android.vending.billing.helper.BillingHelper;

/**
 * Loads the game's shared library from Java code of the app's own class loader. A System.load made
 * directly through JNI from a native thread binds the library to the boot loader, and the natives of
 * the classes on the class path would then stay unbound. Once the library is bound the store connects,
 * as a phone's billing helper does when its activity starts, and hands over answers still owed to the game.
 */
public final class NativeLoader {
    private NativeLoader() {}

    public static void load(String path) {
        System.load(path);
        BillingHelper.connect();
    }
}
