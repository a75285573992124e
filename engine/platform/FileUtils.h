// File access for the engine and the game: asset lookup through search
// paths, the writable directory for settings and saved pictures, and an
// atomic writer so that a crash never leaves half a file behind.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace eng {

struct FileWriteRecord {
    std::string path;
    size_t bytes = 0;
};

class FileUtils {
public:
    static FileUtils* getInstance();

    // Asset directories, searched in order. A trailing '/' is added when
    // missing; adding a directory that is already there moves it.
    void setSearchPaths(const std::vector<std::string>& dirs);
    void addSearchPath(const std::string& dir, bool front = false);
    std::vector<std::string> getSearchPaths() const;

    // The full path of an existing file, or "" when it is missing. Names are
    // relative to a search path; a name with a ".." component is refused, and
    // so is an absolute path unless it already lies inside a search path or
    // the writable directory (a path this class handed out). A refusal logs.
    std::string fullPathForFilename(const std::string& name) const;

    // Like fullPathForFilename but quiet: true when the name resolves to a file.
    bool isFileExist(const std::string& name) const;

    // Ends with '/'. When the host never set one, a directory under the
    // system's temporary directory is used (and logged once).
    std::string getWritablePath() const;
    // Creates the directory (and its parents) when missing. False with a log
    // line when it cannot be made; the previous directory is kept then.
    bool setWritablePath(const std::string& dir);

    // "" / empty with a log line when the file is missing or unreadable.
    std::string getStringFromFile(const std::string& name) const;
    std::vector<uint8_t> getDataFromFile(const std::string& name) const;

    // Writes a temporary file beside the target, syncs it, renames it over the
    // target and syncs the directory. Either the old or the new content is on
    // disk at every moment. The path is used as given (absolute or relative to
    // the working directory). False with a log line on any failure.
    bool writeFileAtomically(const std::string& path, const void* data, size_t size);
    bool writeFileAtomically(const std::string& path, const std::string& bytes);
    bool writeFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes);
    // A write killed part-way leaves its temporary file ("PATH.tmp-PID-N")
    // behind. Removes those of `path` whose writer is no longer running, and
    // nothing else: not other names, links, folders, or a live writer's file.
    // Returns how many were removed.
    int removeLeftoverTemporaries(const std::string& path);

    // Every file written, in order, for the run report. Writers that do not go
    // through writeFileAtomically record their files here themselves.
    void recordFileWritten(const std::string& path, size_t bytes);
    std::vector<FileWriteRecord> getFilesWritten() const;
    void clearFilesWritten();

private:
    FileUtils() = default;
    std::string resolve(const std::string& name, bool quiet) const;
    bool insideKnownRoot(const std::string& absolutePath) const;

    mutable std::mutex mutex_;
    std::vector<std::string> searchPaths_;
    mutable std::string writablePath_;
    std::vector<FileWriteRecord> written_;
};

}  // namespace eng
