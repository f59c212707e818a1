package com.games.desktop;

/**
 * Loads the game's shared library from Java code of the app's own class loader. A System.load made
 * directly through JNI from a native thread binds the library to the boot loader, and the natives of
 * the classes on the class path would then stay unbound.
 */
public final class NativeLoader {
    private NativeLoader() {}

    public static void load(String path) {
        System.load(path);
    }
}
