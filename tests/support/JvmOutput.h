#pragma once

#include <cstdarg>
#include <cstdio>
#include <string>

#include <jni.h>

namespace testenv {

/// The JVM's vfprintf hook for the jvm suites: records everything the JVM prints (-Xcheck:jni warnings
/// included) and still prints it, so a JVM complaint shows next to the failing test.
jint JNICALL captureJvmOutput(FILE* stream, const char* format, va_list args);
/// Everything recorded since the JVM started.
std::string jvmOutput();

} // namespace testenv
