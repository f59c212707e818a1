/*
 * Starts the JVM that this process's tests share and lets them search what it printed. A global
 * gtest environment, registered during static initialisation, writes a script of answers, starts
 * the JVM on the desktop and probe jars, then loads the probe's native library. Printed text
 * arrives through the vfprintf hook and is counted by the functions at the end.
 */
#include "JvmEnvironment.h"

#include <cstdarg>
#include <cstdio>
#include <fstream>

#include <gtest/gtest.h>

#include "JniProbeNatives.h"
#include "JvmOutput.h"
#include "TestEnv.h"
#include "engine/platform/JavaVMHost.h"

namespace jvmtest {

namespace {


class JvmEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        const std::string dir = testenv::makeTempDir("jni-script");
        const std::string script = dir + "answers.properties";
        {
            // The inner block closes the stream, so the answers are on disk before the JVM starts.
            std::ofstream out(script);
            out << "# what a person at the desktop would write\n"
                << "status.watched=5\n"
                << "JniProbe.fileAsk.status=watched\n"
                << "JniProbe.fileThenProperty.status=3\n";
        }
        engine::JavaVMHost::Config config;
        config.classPath = {RUNGUN_DESKTOP_JAR, RUNGUN_JNI_PROBE_JAR};
        // fileThenProperty gets 3 from the file and 4 here, so the answer shows which source won.
        config.options = {"-Xcheck:jni", "-Drungun.script=" + script,
                          "-Drungun.script.JniProbe.propAsk.status=8",
                          "-Drungun.script.JniProbe.fileThenProperty.status=4"};
        config.vfprintfHook = &testenv::captureJvmOutput;
        ASSERT_TRUE(engine::JavaVMHost::start(config));
        const std::string library = engine::JavaVMHost::libraryPathOf(jniprobe::anchor());
        ASSERT_FALSE(library.empty());
        ASSERT_TRUE(engine::JavaVMHost::loadNativeLibrary(library));
    }
};

[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new JvmEnvironment());

} // namespace

std::string jvmOutput() { return testenv::jvmOutput(); }

int countInJvmOutput(const std::string& text, size_t from)
{
    const std::string all = jvmOutput();
    int n = 0;
    // Matches do not overlap: "aa" occurs twice in "aaaa".
    for (size_t at = all.find(text, from); at != std::string::npos; at = all.find(text, at + text.size())) ++n;
    return n;
}

} // namespace jvmtest
