#include "host/fs/listing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <memory>
#include <string_view>

#include "host/fs/paths.h"

namespace skarbo::host {

namespace {

// Folder extensions that a Mac file browser shows as a single item.
constexpr std::array<std::string_view, 17> kPackageExtensions = {
    "app",       "bundle",      "framework",   "plugin", "kext", "xpc",  "appex", "component",    "prefpane",
    "qlgenerator", "mdimporter", "saver", "wdgt",  "pkg",   "mpkg", "rtfd", "photoslibrary"};

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

bool hasPackageExtension(std::string_view name) {
    const std::string extension = pathExtension(name);
    if (extension.empty()) return false;
    for (std::string_view candidate : kPackageExtensions)
        if (equalsIgnoringAsciiCase(extension, candidate)) return true;
    return false;
}

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};
using DirHandle = std::unique_ptr<DIR, DirCloser>;

// Opens the folder for reading its entries. The folder itself is taken as
// named (a link to a folder is listed, as the caller asked for that path);
// its entries are never followed.
DirHandle openFolder(const std::string& folder, int& error) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return nullptr;
    }
    DIR* dir = ::fdopendir(fd);
    if (dir == nullptr) {
        error = errno;
        ::close(fd);
        return nullptr;
    }
    return DirHandle(dir);
}

bool isDotOrDotDot(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

}  // namespace

bool FolderListing::missing() const { return error == ENOENT; }

FolderListing listFolder(const std::string& folder, EntryProperties properties) {
    FolderListing listing;
    DirHandle dir = openFolder(folder, listing.error);
    if (!dir) return listing;
    const int fd = ::dirfd(dir.get());
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(dir.get());
        if (entry == nullptr) {
            if (errno != 0) listing.error = errno;
            break;
        }
        if (entry->d_name[0] == '.') continue;  // hidden, and "." and ".."
        FolderEntry item;
        item.name = entry->d_name;
        item.path = appending(folder, item.name);
        struct stat st {};
        if (properties == EntryProperties::read && ::fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
            item.propertiesRead = true;
            item.isFolder = S_ISDIR(st.st_mode);
            item.isSymlink = S_ISLNK(st.st_mode);
            item.isPackage = item.isFolder && hasPackageExtension(item.name);
        }
        listing.entries.push_back(std::move(item));
    }
    return listing;
}

std::optional<std::vector<std::string>> listNames(const std::string& folder) {
    int error = 0;
    DirHandle dir = openFolder(folder, error);
    if (!dir) return std::nullopt;
    std::vector<std::string> names;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(dir.get());
        if (entry == nullptr) {
            if (errno != 0) return std::nullopt;
            break;
        }
        if (isDotOrDotDot(entry->d_name)) continue;
        names.emplace_back(entry->d_name);
    }
    return names;
}

}  // namespace skarbo::host
