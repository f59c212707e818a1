#pragma once

#include <jni.h>

#include <cstdarg>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace engine {

/// Creates and holds the process's one JVM on the desktop (a phone's app process has its own). A JVM can be
/// created once per process and is never destroyed: it lives until the process exits. start() hands it to
/// JniHelper and captures the class loader of the loader class, so every later lookup sees the class path.
/// loadNativeLibrary() has a Java method of our own classes call System.load, so the library binds to the
/// app class loader and its exported Java_... functions resolve by their JNI names as on a phone.
class JavaVMHost {
public:
    using VfprintfHook = jint (*)(FILE* stream, const char* format, va_list args);

    struct Config {
        /// The JVM library, opened at start(): JDK 17 is pinned here because another JDK may be installed.
        std::string jvmLibrary = "/usr/lib/jvm/java-17-openjdk-amd64/lib/server/libjvm.so";
        /// Jars or class directories, joined with ':' into java.class.path.
        std::vector<std::string> classPath;
        /// Raw JVM options, e.g. "-Xcheck:jni" or "-Drungun.script=answers.properties". They come after the
        /// footprint options, so they may override them.
        std::vector<std::string> options;
        /// Starts the JVM with footprintOptions() first: the game's Java side is a few small bridges.
        bool smallFootprint = true;
        /// Receives everything the JVM itself prints (warnings of -Xcheck:jni among them) when set.
        VfprintfHook vfprintfHook = nullptr;
        /// Class (slashes) with `static void load(String path)`; also the anchor of the captured class loader.
        std::string loaderClass = "com/games/desktop/NativeLoader";
    };

    /// Opens `jvmLibrary` and creates the JVM. False, with a log line, when the library is missing (the game then
    /// runs without Java), when the JVM cannot be created or was already tried in this process (HotSpot allows
    /// one attempt), or when the loader class is not on the class path.
    static bool start(const Config& config);
    /// start() on a thread of its own, so the window, GL and audio come up meanwhile; `ready` then runs on
    /// that thread when the JVM started (binding the game library, say). Until both are over, every other
    /// thread that asks JniHelper for the JVM or its env, or asks isRunning(), waits for them. The thread
    /// detaches from the JVM when it is done. False (logged) when a background start was already made.
    static bool startInBackground(const Config& config, std::function<void()> ready = nullptr);
    /// Blocks until a background start is over; returns at once when none runs, and on its own thread.
    static void awaitStart();
    /// Serial GC, a heap of 8 to 64 MiB, 256 KiB thread stacks, the quick compiler alone on one thread and
    /// a small code cache, no performance-data file, class data sharing from the JDK's archive.
    static std::vector<std::string> footprintOptions();
    /// Has the loader class load the shared library at `path` (absolute). False, logged, on failure.
    static bool loadNativeLibrary(const std::string& path);
    /// True once start() succeeded.
    static bool isRunning();
    /// Absolute path of the loaded shared object that holds `addressInside` (e.g. a function of it); "" if none.
    static std::string libraryPathOf(const void* addressInside);
};

} // namespace engine
