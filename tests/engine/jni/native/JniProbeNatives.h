#pragma once

#include <string>
#include <thread>
#include <vector>

// What the probe library's natives saw, for the JVM tests to read. All access goes through the engine's main
// thread, except `nativeThreads`, which the natives fill on the Java thread that called them.
namespace jniprobe {

struct Received {
    int value = 0;
    std::string text;
    std::thread::id nativeThread;  // the Java thread the native ran on
    std::thread::id handledThread; // the thread the handed-over work ran on
};

struct Samples {
    int count = -1;
    float sum = 0.0f;
    bool gotElements = false;
};

std::vector<Received> received();
std::vector<int> statuses();
Samples lastSamples();
/// Calls made by JniHelper inside the last callHelperLoop native frame that did not answer as expected.
int loopFailures();
void clear();
/// An address inside this library, for JavaVMHost::libraryPathOf.
const void* anchor();

} // namespace jniprobe
