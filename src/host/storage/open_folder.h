#pragma once
// Folders this program makes for its own files, and a folder held open.
#include <string>
#include <utility>

#include "host/error/result.h"
#include "host/fs/unique_fd.h"

namespace skarbo::host {

// Creates `path` and every missing folder above it. Each folder created here
// gets exactly `mode`, whatever the process umask; folders that already exist
// (or links to folders) are accepted unchanged. Fails with e.g.
// "Could not create the folder “/a/b”: Not a directory".
Result<void> createFolders(const std::string& path, unsigned mode = 0700);

// A folder held open: whatever happens to its path later, everything done
// through it lands in the folder that was opened.
class OpenFolder {
public:
    OpenFolder(UniqueFd descriptor, std::string path) : descriptor_(std::move(descriptor)), path_(std::move(path)) {}
    // The path it was opened by, for messages.
    const std::string& path() const { return path_; }
    int descriptor() const { return descriptor_.get(); }

private:
    UniqueFd descriptor_;
    std::string path_;
};

// createFolders(path, mode), then the folder itself, held open.
Result<OpenFolder> createAndOpenFolder(const std::string& path, unsigned mode = 0700);

// The folder at `path`, which must exist, held open; nothing is created.
Result<OpenFolder> openExistingFolder(const std::string& path);

}  // namespace skarbo::host
