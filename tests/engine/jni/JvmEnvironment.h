#pragma once

#include <string>

// The one JVM of the jvm test process, created before the first test (a JVM cannot be created twice).
namespace jvmtest {

constexpr const char* kProbe = "com/games/jnitest/JniProbe";

/// Everything the JVM printed through its vfprintf hook since it started (-Xcheck:jni warnings included).
std::string jvmOutput();
/// Count of `text` in jvmOutput() after character offset `from`.
int countInJvmOutput(const std::string& text, size_t from);

} // namespace jvmtest
