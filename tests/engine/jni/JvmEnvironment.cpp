#include "JvmEnvironment.h"

#include <cstdarg>
#include <cstdio>
#include <fstream>
#include <mutex>

#include <gtest/gtest.h>

#include "JniProbeNatives.h"
#include "TestEnv.h"
#include "engine/platform/JavaVMHost.h"

namespace jvmtest {

namespace {

std::mutex g_outputMutex;
std::string g_output;

jint JNICALL captureJvmOutput(FILE* stream, const char* format, va_list args)
{
    va_list copy;
    va_copy(copy, args);
    char buffer[2048];
    const int written = std::vsnprintf(buffer, sizeof buffer, format, copy);
    va_end(copy);
    if (written > 0) {
        std::lock_guard<std::mutex> lock(g_outputMutex);
        g_output.append(buffer, std::min(static_cast<size_t>(written), sizeof buffer - 1));
    }
    // Still shown, so a JVM complaint is visible next to the failing test.
    return std::vfprintf(stream, format, args);
}

class JvmEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        const std::string dir = testenv::makeTempDir("jni-script");
        const std::string script = dir + "answers.properties";
        {
            std::ofstream out(script);
            out << "# what a person at the desktop would write\n"
                << "status.watched=5\n"
                << "JniProbe.fileAsk.status=watched\n"
                << "JniProbe.fileThenProperty.status=3\n";
        }
        engine::JavaVMHost::Config config;
        config.classPath = {RUNGUN_DESKTOP_JAR, RUNGUN_JNI_PROBE_JAR};
        config.options = {"-Xcheck:jni", "-Drungun.script=" + script,
                          "-Drungun.script.JniProbe.propAsk.status=8",
                          "-Drungun.script.JniProbe.fileThenProperty.status=4"};
        config.vfprintfHook = &captureJvmOutput;
        ASSERT_TRUE(engine::JavaVMHost::start(config));
        const std::string library = engine::JavaVMHost::libraryPathOf(jniprobe::anchor());
        ASSERT_FALSE(library.empty());
        ASSERT_TRUE(engine::JavaVMHost::loadNativeLibrary(library));
    }
};

[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new JvmEnvironment());

} // namespace

std::string jvmOutput()
{
    std::lock_guard<std::mutex> lock(g_outputMutex);
    return g_output;
}

int countInJvmOutput(const std::string& text, size_t from)
{
    const std::string all = jvmOutput();
    int n = 0;
    for (size_t at = all.find(text, from); at != std::string::npos; at = all.find(text, at + text.size())) ++n;
    return n;
}

} // namespace jvmtest
