#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

/// Finds asset files through an ordered list of search roots and reads and writes files on disk.
/// A process-wide singleton living until exit; all calls are thread safe and never throw: failures
/// answer false / "" / -1 and log the path and the reason.
class FileUtils {
public:
    static FileUtils* getInstance();

    /// Adds a search root (a directory; a trailing "/" is added). `front` puts it before the others.
    void addSearchPath(const std::string& path, bool front = false);
    void setSearchPaths(const std::vector<std::string>& paths);
    std::vector<std::string> getSearchPaths() const;

    /// First existing file named `filename` under the roots in order; absolute paths pass through
    /// when they exist. "" when absent.
    std::string fullPathForFilename(const std::string& filename) const;

    /// Reads the whole file (resolved through the search roots) into `out`.
    bool getContents(const std::string& filename, std::vector<uint8_t>* out) const;
    /// The whole file as text; "" when absent or unreadable.
    std::string getStringFromFile(const std::string& filename) const;

    bool isFileExist(const std::string& filename) const;
    /// Size in bytes, -1 when absent.
    long getFileSize(const std::string& filename) const;
    /// Absolute paths as given; relative ones under any search root, then from the working directory.
    bool isDirectoryExist(const std::string& path) const;
    /// Creates the directory and its missing parents; true when it exists afterwards.
    bool createDirectory(const std::string& path);
    bool removeFile(const std::string& path);
    /// Removes the directory with everything in it.
    bool removeDirectory(const std::string& path);

    /// Writes atomically: a temporary file beside `path`, fsync, rename over `path`, fsync of the
    /// directory. Readers see the old contents or the new, never a mix. Creates missing parents.
    bool writeDataToFile(const std::vector<uint8_t>& data, const std::string& path);
    bool writeStringToFile(const std::string& text, const std::string& path);

    /// Directory for saved data, ending in "/": set explicitly, or $XDG_DATA_HOME/rungun/, or
    /// ~/.local/share/rungun/. Created on first use.
    std::string getWritablePath() const;
    void setWritablePath(const std::string& path);

private:
    FileUtils() = default;
    std::string resolve(const std::string& filename) const;

    mutable std::mutex _mutex;
    std::vector<std::string> _searchPaths;
    std::string _writablePath;
};

} // namespace engine
