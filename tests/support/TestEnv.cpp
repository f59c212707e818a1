/*
 * Works out the directories tests use, from environment variables with fallbacks, and hands each
 * back ending in a slash so callers can append names directly.
 */
#include "TestEnv.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace testenv {

namespace {
std::string withSlash(std::string path)
{
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}

std::string envOr(const char* name, const char* fallback)
{
    const char* value = std::getenv(name);
    // A variable set to nothing counts as unset.
    return value && *value ? value : fallback;
}
} // namespace

std::string makeTempDir(const std::string& name)
{
    namespace fs = std::filesystem;
    const fs::path root = envOr("RUNGUN_TEST_TMP", "/tmp/rungun-tests");
    // The pid keeps parallel test processes apart.
    const fs::path dir = root / (name + "-" + std::to_string(::getpid()));
    std::error_code ec;
    // A second call with the same name in the same process clears the earlier directory.
    fs::remove_all(dir, ec);
    fs::create_directories(dir, ec);
    return withSlash(dir.string());
}

std::string sourceDir() { return withSlash(envOr("RUNGUN_SOURCE_DIR", ".")); }
std::string binaryDir() { return withSlash(envOr("RUNGUN_BINARY_DIR", ".")); }

} // namespace testenv
