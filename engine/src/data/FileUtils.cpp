/*
 * Finds, reads and writes files for the engine through one shared instance. Read calls turn a name
 * into a path by trying the search roots in order, then open or stat that path; calls that write,
 * create or remove take their path as given and do not consult the roots. The roots and the
 * writable folder are the shared state, guarded by one mutex that is released before the file
 * system is touched.
 */
#include "engine/data/FileUtils.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/base/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
const char* const kTag = "FileUtils";

// Roots are joined to names by plain concatenation, so a stored root has to end in '/'. An empty
// path stays empty instead of becoming "/", the root of the file system.
std::string withSlash(std::string path)
{
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

// stat follows symbolic links, so a link to a regular file counts; a directory, or a path that
// cannot be examined, does not.
bool isRegularFile(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Relative values of the two variables are ignored, since they would name another folder after
// each change of working directory. XDG_DATA_HOME=/data gives /data/rungun/.
std::string defaultWritablePath()
{
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg == '/') return withSlash(xdg) + "rungun/";
    const char* home = std::getenv("HOME");
    if (home && *home == '/') return withSlash(home) + ".local/share/rungun/";
    // No usable home (a bare CI container): the working directory still works.
    std::error_code ec;
    const fs::path cwd = fs::current_path(ec);
    return ec ? std::string("./rungun/") : withSlash(cwd.string()) + "rungun/";
}

// Writes all of `size` bytes, retrying short writes and EINTR.
bool writeAll(int fd, const uint8_t* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// A rename is recorded in the folder, so it is sure to survive a power loss only once the folder
// is synced too. The new file is already in place by then, so a failure here is not reported.
void syncDirectoryOf(const std::string& path)
{
    const std::string dir = fs::path(path).parent_path().string();
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}
} // namespace

FileUtils* FileUtils::getInstance()
{
    // Leaked on purpose: assets may be read from static destructors and worker threads at exit.
    static auto* instance = new FileUtils();
    return instance;
}

void FileUtils::addSearchPath(const std::string& path, bool front)
{
    if (path.empty()) return;
    const std::string root = withSlash(path);
    std::lock_guard<std::mutex> lock(_mutex);
    // Compared after the slash is added, so "res" and "res/" are one root. A root already listed
    // keeps its place, even when `front` is set.
    for (const std::string& existing : _searchPaths) {
        if (existing == root) return;
    }
    if (front) {
        _searchPaths.insert(_searchPaths.begin(), root);
    } else {
        _searchPaths.push_back(root);
    }
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths)
{
    std::vector<std::string> roots;
    for (const std::string& path : paths) {
        // An empty root would make resolve look in the working directory, so it is dropped.
        if (!path.empty()) roots.push_back(withSlash(path));
    }
    std::lock_guard<std::mutex> lock(_mutex);
    _searchPaths = std::move(roots);
}

std::vector<std::string> FileUtils::getSearchPaths() const
{
    std::lock_guard<std::mutex> lock(_mutex);
    return _searchPaths;
}

// The first root that holds a regular file wins, so with roots /patch/ and /game/ a file in
// /patch/ hides its namesake in /game/. An empty result means not found.
std::string FileUtils::resolve(const std::string& filename) const
{
    if (filename.empty()) return std::string();
    if (filename.front() == '/') return isRegularFile(filename) ? filename : std::string();
    std::vector<std::string> roots;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // Copied so that the stat calls below run without the mutex and a slow disk does not hold
        // up other threads.
        roots = _searchPaths;
    }
    for (const std::string& root : roots) {
        const std::string candidate = root + filename;
        if (isRegularFile(candidate)) return candidate;
    }
    // With no roots configured, relative names are taken from the working directory.
    if (roots.empty() && isRegularFile(filename)) return filename;
    return std::string();
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const { return resolve(filename); }

// On failure `out` is left empty, but an empty file also gives an empty `out` with true, so the
// return value is needed to tell them apart.
bool FileUtils::getContents(const std::string& filename, std::vector<uint8_t>* out) const
{
    if (!out) return false;
    out->clear();
    const std::string path = resolve(filename);
    if (path.empty()) {
        ENGINE_LOGW(kTag, "getContents: '%s' not found in the search paths", filename.c_str());
        return false;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        ENGINE_LOGW(kTag, "getContents: cannot open '%s': %s", path.c_str(), std::strerror(errno));
        return false;
    }
    std::vector<uint8_t> data;
    struct stat st {};
    // The size only saves reallocations. The loop reads to end of file, so a file that reports 0
    // or changes length is still read through.
    if (::fstat(fd, &st) == 0 && st.st_size > 0) data.reserve(static_cast<size_t>(st.st_size));
    uint8_t buffer[64 * 1024];
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            ENGINE_LOGW(kTag, "getContents: read error on '%s': %s", path.c_str(), std::strerror(errno));
            ok = false;
            break;
        }
        data.insert(data.end(), buffer, buffer + n);
    }
    ::close(fd);
    // Bytes read before an error stay in `data` and are dropped, so a caller does not receive half
    // a file.
    if (ok) out->swap(data);
    return ok;
}

std::string FileUtils::getStringFromFile(const std::string& filename) const
{
    std::vector<uint8_t> data;
    if (!getContents(filename, &data)) return std::string();
    return std::string(data.begin(), data.end());
}

bool FileUtils::isFileExist(const std::string& filename) const { return !resolve(filename).empty(); }

long FileUtils::getFileSize(const std::string& filename) const
{
    const std::string path = resolve(filename);
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return -1;
    return static_cast<long>(st.st_size);
}

bool FileUtils::isDirectoryExist(const std::string& path) const
{
    if (path.empty()) return false;
    auto isDir = [](const std::string& p) {
        struct stat st {};
        return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    };
    if (path.front() != '/') {
        // getSearchPaths locks the mutex itself and returns a copy; the mutex is not recursive, so
        // it must not be held here.
        for (const std::string& root : getSearchPaths()) {
            if (isDir(root + path)) return true;
        }
    }
    return isDir(path);
}

bool FileUtils::createDirectory(const std::string& path)
{
    if (path.empty()) return false;
    std::error_code ec;
    // The stat below decides the result, so a folder that already exists, or that another thread
    // has just made, counts as success. `ec` only words the log line.
    fs::create_directories(path, ec);
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return true;
    ENGINE_LOGW(kTag, "createDirectory: cannot create '%s': %s", path.c_str(),
                ec ? ec.message().c_str() : "a file is in the way");
    return false;
}

bool FileUtils::removeFile(const std::string& path)
{
    if (::unlink(path.c_str()) == 0) return true;
    ENGINE_LOGW(kTag, "removeFile: cannot remove '%s': %s", path.c_str(), std::strerror(errno));
    return false;
}

bool FileUtils::removeDirectory(const std::string& path)
{
    if (path.empty() || path == "/") return false;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        ENGINE_LOGW(kTag, "removeDirectory: '%s' is not a directory", path.c_str());
        return false;
    }
    std::error_code ec;
    fs::remove_all(path, ec);
    if (ec) {
        ENGINE_LOGW(kTag, "removeDirectory: cannot remove '%s': %s", path.c_str(), ec.message().c_str());
        return false;
    }
    return true;
}

bool FileUtils::writeDataToFile(const std::vector<uint8_t>& data, const std::string& path)
{
    if (path.empty() || path.back() == '/') {
        ENGINE_LOGW(kTag, "writeDataToFile: '%s' is not a file path", path.c_str());
        return false;
    }
    const std::string dir = fs::path(path).parent_path().string();
    if (!dir.empty() && !createDirectory(dir)) return false;

    // A unique temp name beside the target keeps the rename on one file system and lets
    // concurrent writers of the same file each publish a whole version.
    static std::atomic<unsigned> counter{0};
    const std::string temp =
        path + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(counter.fetch_add(1));
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        ENGINE_LOGW(kTag, "writeDataToFile: cannot create '%s': %s", temp.c_str(), std::strerror(errno));
        return false;
    }
    bool ok = writeAll(fd, data.data(), data.size());
    if (ok && ::fsync(fd) != 0) ok = false;
    // Saved before close, which may overwrite errno, so that a failed write or fsync is logged
    // with its own cause.
    const int savedErrno = errno;
    if (::close(fd) != 0) ok = false;
    if (!ok) {
        ENGINE_LOGW(kTag, "writeDataToFile: writing '%s' failed: %s", temp.c_str(), std::strerror(savedErrno));
        ::unlink(temp.c_str());
        return false;
    }
    // The data is synced before this step, so the target name shows either the old file or the
    // complete new one.
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        ENGINE_LOGW(kTag, "writeDataToFile: cannot rename onto '%s': %s", path.c_str(), std::strerror(errno));
        ::unlink(temp.c_str());
        return false;
    }
    syncDirectoryOf(path);
    return true;
}

bool FileUtils::writeStringToFile(const std::string& text, const std::string& path)
{
    return writeDataToFile(std::vector<uint8_t>(text.begin(), text.end()), path);
}

std::string FileUtils::getWritablePath() const
{
    std::string path;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        path = _writablePath;
    }
    if (path.empty()) path = defaultWritablePath();
    std::error_code ec;
    // An error is ignored: the path is returned even if the folder could not be made, and a later
    // write then reports the problem.
    fs::create_directories(path, ec);
    return path;
}

void FileUtils::setWritablePath(const std::string& path)
{
    std::lock_guard<std::mutex> lock(_mutex);
    // An empty path stays empty and brings back the default folder in getWritablePath.
    _writablePath = withSlash(path);
}

} // namespace engine
