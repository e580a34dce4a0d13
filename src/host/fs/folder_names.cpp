#include "host/fs/folder_names.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

namespace skarbo::host {

namespace {

// Whether `path` is absolute and every component a name: nothing a status
// call would read otherwise than its folder's listing tells.
bool isPlain(std::string_view path) {
    if (path.size() < 2 || path.front() != '/' || path.back() == '/') return false;
    if (path.find('\0') != std::string_view::npos) return false;
    for (std::size_t start = 1; start < path.size();) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view component = path.substr(start, end - start);
        if (component.empty() || component == "." || component == "..") return false;
        start = end + 1;
    }
    return true;
}

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

}  // namespace

bool FolderNames::mayHold(std::string_view path) {
    if (!isPlain(path)) return true;
    const std::size_t slash = path.rfind('/');
    // The root folder is always there, and never worth listing for a name.
    if (slash == 0) return true;
    const std::string_view name = path.substr(slash + 1);
    const std::string_view folderPath = path.substr(0, slash);
    auto found = folders_.find(folderPath);
    if (found == folders_.end()) found = folders_.emplace(std::string(folderPath), Folder{}).first;
    Folder& folder = found->second;
    if (folder.state == Folder::State::unlisted && ++folder.asked >= kListAfter) list(found->first, folder);
    switch (folder.state) {
    case Folder::State::missing: return false;
    case Folder::State::listed: return folder.names.contains(name);
    default: return true;
    }
}

void FolderNames::list(const std::string& path, Folder& folder) {
    folder.state = Folder::State::unknown;
    // Links on the way are followed, the last component's too, as a status
    // call of a path in the folder follows them.
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        // What a status call of any path in it would fail with.
        if (errno == ENOENT || errno == ENOTDIR) folder.state = Folder::State::missing;
        return;
    }
    const std::unique_ptr<DIR, DirCloser> dir(::fdopendir(fd));
    if (!dir) {
        ::close(fd);
        return;
    }
    Names names;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(dir.get());
        if (entry == nullptr) {
            if (errno != 0) return;  // a listing cut short tells nothing
            break;
        }
        if (names.size() >= kMaxNamesPerFolder || names_ + names.size() >= kMaxNames) return;
        names.emplace(entry->d_name);
    }
    names_ += names.size();
    folder.names = std::move(names);
    folder.state = Folder::State::listed;
}

}  // namespace skarbo::host
