/*
 * Gives a fuzz process its own asset folder, named after its process id, and writes input bytes
 * into it as files. putAsset takes its path from setUp, so the folders and search path exist
 * before the first write.
 */
#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <unistd.h>

#include "engine/base/Log.h"
#include "engine/data/FileUtils.h"

namespace fuzzsupport {

namespace {
std::string& root()
{
    static std::string dir;
    return dir;
}
} // namespace

const std::string& setUp()
{
    static const std::string made = [] {
        // Memory-backed when possible: the store fsyncs every write.
        const char* base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        std::string dir = std::string(base) + "/rungun-fuzz-" + std::to_string(getpid()) + "/";
        root() = dir;
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->createDirectory(dir + "datar");
        files->createDirectory(dir + "w");
        files->setSearchPaths({dir});
        files->setWritablePath(dir + "w/");
        engine::Log::setStderrEnabled(std::getenv("RUNGUN_FUZZ_LOG") != nullptr);
        // The handler reads root(), whose string was built before this registration and so is
        // destroyed after the handler runs; made is completed later and would already be gone.
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(root(), ec);
        });
        return dir;
    }();
    return made;
}

void putAsset(const std::string& relative, const uint8_t* data, size_t size)
{
    const std::string path = setUp() + relative;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    // A short write aborts, so no target goes on to read a truncated asset.
    if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
}

} // namespace fuzzsupport
