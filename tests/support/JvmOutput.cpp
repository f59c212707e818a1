/*
 * Copies JVM output into one mutex-guarded string while passing it on to the stream.
 */
#include "JvmOutput.h"

#include <algorithm>
#include <mutex>

namespace testenv {

namespace {
std::mutex g_outputMutex;
std::string g_output;
} // namespace

jint JNICALL captureJvmOutput(FILE* stream, const char* format, va_list args)
{
    va_list copy;
    // Formatting uses up a va_list, and args is needed again for vfprintf.
    va_copy(copy, args);
    char buffer[2048];
    const int written = std::vsnprintf(buffer, sizeof buffer, format, copy);
    va_end(copy);
    if (written > 0) {
        std::lock_guard<std::mutex> lock(g_outputMutex);
        // vsnprintf returns the full length, so a 3000-character message is stored as its first
        // 2047.
        g_output.append(buffer, std::min(static_cast<size_t>(written), sizeof buffer - 1));
    }
    return std::vfprintf(stream, format, args);
}

std::string jvmOutput()
{
    std::lock_guard<std::mutex> lock(g_outputMutex);
    return g_output;
}

} // namespace testenv
