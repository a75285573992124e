/*
 * Finds asset files by name, keeps one writable directory, and reads and writes whole files. Reads
 * go through resolve, which refuses names that climb out of their directory and then tries the
 * search directories in order, the first match winning. Writes take their path as given: the bytes
 * go to a temporary file beside the target, which is then renamed over it, and a success is added
 * to a list kept for reporting. One mutex guards the search paths, the writable directory and that
 * list; it is not recursive, so code that holds it must not call a method that locks it.
 */
#include "engine/platform/FileUtils.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/platform/Log.h"

namespace eng {
namespace fs = std::filesystem;

namespace {

const char* const kTag = "files";
const char* const kDefaultWritableDir = "wimbleroost-writable";

// An empty string stays empty, so an empty search directory joined with "a.png" gives "a.png" and
// not "/a.png".
std::string withTrailingSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir.push_back('/');
    return dir;
}

bool isAbsolute(const std::string& path) { return !path.empty() && path[0] == '/'; }

// Splits at both kinds of slash and looks for a part that is exactly two dots: "a/../b" and "a/.."
// match, "a..b" does not.
bool hasParentComponent(const std::string& path) {
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find_first_of("/\\", start);
        if (end == std::string::npos) end = path.size();
        if (path.compare(start, end - start, "..") == 0 && end - start == 2) return true;
        start = end + 1;
    }
    return false;
}

bool isRegularFile(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// Makes directories comparable as text: absolute, "." and ".." folded without following links, '/'
// at the end. With the working directory /game, "res/../data" becomes "/game/data/".
std::string absoluteDir(const std::string& dir) {
    std::error_code ec;
    const fs::path abs = fs::absolute(dir.empty() ? fs::path(".") : fs::path(dir), ec);
    if (ec) return withTrailingSlash(dir);
    return withTrailingSlash(abs.lexically_normal().string());
}

// write may take fewer bytes than asked: if 4096 of 10000 go out, the loop continues with the
// remaining 5904. A call interrupted by a signal is repeated. Size 0 succeeds without touching
// data, which may then be null.
bool writeAll(int fd, const uint8_t* data, size_t size) {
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

}  // namespace

FileUtils* FileUtils::getInstance() {
    // Allocated once and never deleted, so code that runs during static destruction at exit can
    // still use it.
    static FileUtils* const instance = new FileUtils;
    return instance;
}

void FileUtils::setSearchPaths(const std::vector<std::string>& dirs) {
    std::lock_guard<std::mutex> lock(mutex_);
    searchPaths_.clear();
    for (const std::string& dir : dirs) searchPaths_.push_back(withTrailingSlash(dir));
}

void FileUtils::addSearchPath(const std::string& dir, bool front) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The slash is added before comparing, so "res" and "res/" count as the same directory. With
    // a/, b/ in the list, adding "b" at the front gives b/, a/.
    const std::string d = withTrailingSlash(dir);
    // A directory is searched once: adding it again only moves it.
    for (auto it = searchPaths_.begin(); it != searchPaths_.end(); ++it) {
        if (*it == d) {
            searchPaths_.erase(it);
            break;
        }
    }
    if (front) {
        searchPaths_.insert(searchPaths_.begin(), d);
    } else {
        searchPaths_.push_back(d);
    }
}

std::vector<std::string> FileUtils::getSearchPaths() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return searchPaths_;
}

// The caller holds mutex_, since this reads searchPaths_ and writablePath_ without locking.
bool FileUtils::insideKnownRoot(const std::string& absolutePath) const {
    std::vector<std::string> roots;
    for (const std::string& dir : searchPaths_) roots.push_back(absoluteDir(dir));
    if (!writablePath_.empty()) roots.push_back(absoluteDir(writablePath_));
    for (const std::string& root : roots) {
        // The root's closing '/' makes the prefix test stop at a whole component: "/data/res/"
        // does not match "/data/res2/a.png". The size test leaves out the root itself.
        if (absolutePath.size() > root.size() && absolutePath.compare(0, root.size(), root) == 0) return true;
    }
    return false;
}

std::string FileUtils::resolve(const std::string& name, bool quiet) const {
    if (name.empty()) return "";
    // Must come before the prefix test in insideKnownRoot, which compares text only:
    // "/data/res/../x" begins with "/data/res/" and would pass there.
    if (hasParentComponent(name)) {
        if (!quiet) logMessage(LogLevel::Warn, kTag, "refused asset name with '..': \"%s\"", name.c_str());
        return "";
    }
    if (isAbsolute(name)) {
        bool inside = false;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            inside = insideKnownRoot(name);
        }
        if (!inside) {
            if (!quiet) {
                logMessage(LogLevel::Warn, kTag,
                           "refused absolute path outside the asset and writable directories: \"%s\"",
                           name.c_str());
            }
            return "";
        }
        return isRegularFile(name) ? name : "";
    }
    // Works on a copy, so the lock is not held while the disk is searched.
    const std::vector<std::string> dirs = getSearchPaths();
    // Without search paths the name is taken relative to the working directory.
    if (dirs.empty()) return isRegularFile(name) ? name : "";
    for (const std::string& dir : dirs) {
        const std::string candidate = dir + name;
        if (isRegularFile(candidate)) return candidate;
    }
    return "";
}

std::string FileUtils::fullPathForFilename(const std::string& name) const { return resolve(name, false); }

bool FileUtils::isFileExist(const std::string& name) const { return !resolve(name, true).empty(); }

std::string FileUtils::getWritablePath() const {
    std::string path;
    bool madeDefault = false;
    {
        // Check and assignment share one lock, so threads asking at the same time settle on one
        // default and a single call logs it. The choice is stored and stays until setWritablePath
        // replaces it.
        std::lock_guard<std::mutex> lock(mutex_);
        if (writablePath_.empty()) {
            std::error_code ec;
            fs::path dir = fs::temp_directory_path(ec);
            if (ec) dir = "/tmp";
            dir /= kDefaultWritableDir;
            fs::create_directories(dir, ec);
            writablePath_ = withTrailingSlash(dir.string());
            madeDefault = true;
        }
        path = writablePath_;
    }
    if (madeDefault) logMessage(LogLevel::Warn, kTag, "no writable directory set, using %s", path.c_str());
    return path;
}

bool FileUtils::setWritablePath(const std::string& dir) {
    if (dir.empty()) {
        logMessage(LogLevel::Error, kTag, "empty writable directory ignored");
        return false;
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    // Asks for the end state because create_directories also returns false when the directory
    // already exists.
    if (!fs::is_directory(dir, ec)) {
        logMessage(LogLevel::Error, kTag, "cannot make writable directory \"%s\": %s", dir.c_str(),
                   ec ? ec.message().c_str() : "not a directory");
        return false;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    // Stored as an absolute path, so a later change of working directory does not move it.
    writablePath_ = absoluteDir(dir);
    return true;
}

// An empty result means either an empty file or a failure, and only the log tells them apart. A
// refused name logs twice, once in resolve and once here.
std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& name) const {
    const std::string path = resolve(name, false);
    if (path.empty()) {
        logMessage(LogLevel::Warn, kTag, "file not found: \"%s\"", name.c_str());
        return {};
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        logMessage(LogLevel::Warn, kTag, "cannot open \"%s\"", path.c_str());
        return {};
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        logMessage(LogLevel::Warn, kTag, "read error in \"%s\"", path.c_str());
        return {};
    }
    return bytes;
}

std::string FileUtils::getStringFromFile(const std::string& name) const {
    const std::vector<uint8_t> bytes = getDataFromFile(name);
    return std::string(bytes.begin(), bytes.end());
}

namespace {

const char* const kTempMark = ".tmp-";

// Ten digits are enough for the largest unsigned 32-bit number, 4294967295.
bool allDigits(const std::string& text) {
    return !text.empty() && text.size() <= 10 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The writer's process id when `name` is exactly "BASE.tmp-PID-N", else -1.
long temporaryWriter(const std::string& name, const std::string& base) {
    // For base "save.json" the head is "save.json.tmp-". The name "save.json.tmp-812-3" leaves
    // "812-3" and yields 812; "save.json.tmp-812" has no second number and "save.json.tmp-812-3-x"
    // has a tail that is not all digits, so both yield -1.
    const std::string head = base + kTempMark;
    if (name.size() <= head.size() || name.compare(0, head.size(), head) != 0) return -1;
    const std::string rest = name.substr(head.size());
    const size_t dash = rest.find('-');
    if (dash == std::string::npos) return -1;
    const std::string pid = rest.substr(0, dash);
    if (!allDigits(pid) || !allDigits(rest.substr(dash + 1))) return -1;
    return std::stol(pid);
}

// Signal 0 delivers nothing and only checks that the process exists. EPERM means it exists but
// belongs to someone else. Zero is excluded because kill would take it as the caller's own process
// group.
bool processRuns(long pid) { return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM); }

}  // namespace

bool FileUtils::writeFileAtomically(const std::string& path, const void* data, size_t size) {
    if (path.empty() || path.back() == '/') {
        logMessage(LogLevel::Error, kTag, "cannot write to \"%s\": not a file path", path.c_str());
        return false;
    }
    static std::atomic<unsigned> counter{0};
    // The process id separates processes and the counter separates writes within one, so two
    // writers of the same target do not share a temporary. temporaryWriter parses this format, so
    // change both together.
    const std::string temp =
        path + kTempMark + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
    const auto fail = [&](const char* step) {
        // Saved first, because logging may overwrite errno before strerror reads it.
        const int err = errno;
        logMessage(LogLevel::Error, kTag, "writing \"%s\" failed at %s: %s", path.c_str(), step,
                   strerror(err));
        ::unlink(temp.c_str());
        return false;
    };

    // O_EXCL makes the open fail if the name is already taken, instead of writing into another
    // file.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return fail("create");
    const bool written = writeAll(fd, static_cast<const uint8_t*>(data), size);
    const bool synced = written && ::fsync(fd) == 0;
    if (!written || !synced) {
        // close can change errno, so the value from the failed write or sync is put back for fail
        // to report.
        const int err = errno;
        ::close(fd);
        errno = err;
        return fail(written ? "sync" : "write");
    }
    // Some file systems report a delayed write error only at close, so it is checked before the
    // old content is replaced.
    if (::close(fd) != 0) return fail("close");
    // Both names are in the same directory, and rename swaps the target in one step. The sync has
    // to come earlier, or a power cut could leave the new name on incomplete data.
    if (::rename(temp.c_str(), path.c_str()) != 0) return fail("rename");

    // The rename itself lives in the directory; sync it so it survives a power cut.
    std::string dir = fs::path(path).parent_path().string();
    // A bare name such as "save.json" has no parent part, and opening an empty path would fail.
    if (dir.empty()) dir = ".";
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // From here on the new content is already in place, so trouble with the directory only warns
    // and the call still returns true.
    if (dirFd >= 0) {
        if (::fsync(dirFd) != 0) {
            logMessage(LogLevel::Warn, kTag, "directory sync for \"%s\" failed: %s", path.c_str(),
                       strerror(errno));
        }
        ::close(dirFd);
    } else {
        logMessage(LogLevel::Warn, kTag, "cannot open directory of \"%s\" to sync it", path.c_str());
    }
    recordFileWritten(path, size);
    return true;
}

bool FileUtils::writeFileAtomically(const std::string& path, const std::string& bytes) {
    return writeFileAtomically(path, bytes.data(), bytes.size());
}

bool FileUtils::writeFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes) {
    return writeFileAtomically(path, bytes.data(), bytes.size());
}

int FileUtils::removeLeftoverTemporaries(const std::string& path) {
    const fs::path target(path);
    const std::string base = target.filename().string();
    if (base.empty()) return 0;
    fs::path dir = target.parent_path();
    if (dir.empty()) dir = ".";
    std::error_code ec;
    int removed = 0;
    // The error_code forms keep the iteration from throwing. A directory that is missing or cannot
    // be read ends the loop, and the count so far is returned.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const long writer = temporaryWriter(name, base);
        // This process counts as running too, so writes in progress on its other threads keep
        // their files.
        if (writer < 0 || processRuns(writer)) continue;
        // Only plain files: we never make links or folders under these names.
        std::error_code statError;
        // symlink_status looks at the entry itself, so a link to a plain file is skipped.
        if (!fs::is_regular_file(fs::symlink_status(it->path(), statError))) continue;
        if (::unlink(it->path().c_str()) == 0) {
            ++removed;
        } else {
            logMessage(LogLevel::Warn, kTag, "cannot remove the leftover \"%s\": %s", it->path().c_str(),
                       strerror(errno));
        }
    }
    if (removed > 0)
        logMessage(LogLevel::Info, kTag, "removed %d leftover temporary file%s of \"%s\"", removed,
                   removed == 1 ? "" : "s", path.c_str());
    return removed;
}

void FileUtils::recordFileWritten(const std::string& path, size_t bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    written_.push_back({path, bytes});
}

std::vector<FileWriteRecord> FileUtils::getFilesWritten() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return written_;
}

void FileUtils::clearFilesWritten() {
    std::lock_guard<std::mutex> lock(mutex_);
    written_.clear();
}

}  // namespace eng
