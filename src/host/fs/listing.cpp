/*
 * Lists the direct entries of one folder, either as bare names or with what each entry is. Both
 * public functions get an owning stream from openFolder and pass a lambda to forEachEntry, which
 * runs the read loop and tells the folder's end from a failed read. Entries gathered before a
 * failure are dropped, so a caller gets the whole list or an error.
 */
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

// Folds only A to Z, whatever the locale: "App" equals "app", while bytes outside ASCII must match
// exactly.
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
    // Only the last extension counts: "A.tar.app" gives "app", while "A." gives nothing and is no
    // package.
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

// Each test runs only if the one before it held, so a short name is never read past its
// terminator.
bool isDotOrDotDot(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

Error listingError(const std::string& folder, int error) {
    return Error{ErrorCode::system, error, "Could not read the folder " + quoted(folder) + ": " + systemReason(error)};
}

// Opens the folder for reading its entries. The folder itself is taken as
// named (a link to a folder is listed, as the caller asked for that path);
// its entries are never followed.
Result<DirHandle> openFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return listingError(folder, errno);
    DIR* dir = ::fdopendir(fd);
    if (dir == nullptr) {
        // Saved before close, which may change errno. A failed fdopendir leaves the descriptor for
        // this function to close.
        const int error = errno;
        ::close(fd);
        return listingError(folder, error);
    }
    // From here closedir closes the descriptor too.
    return DirHandle(dir);
}

// Calls `onEntry` with each entry of the folder but "." and "..".
template <typename OnEntry>
Result<void> forEachEntry(const std::string& folder, DIR* dir, OnEntry&& onEntry) {
    for (;;) {
        // readdir returns null both at the end and on failure, and only errno tells them apart. A
        // value left by onEntry, such as from a failed fstatat, would make the end look like an
        // error.
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (entry == nullptr) {
            if (errno != 0) return listingError(folder, errno);
            return {};
        }
        if (!isDotOrDotDot(entry->d_name)) onEntry(*entry);
    }
}

}  // namespace

Result<std::vector<FolderEntry>> listFolder(const std::string& folder, EntryProperties properties) {
    auto dir = openFolder(folder);
    if (!dir) return std::move(dir).error();
    // Borrowed from the stream, so it must not be closed here.
    const int fd = ::dirfd(dir->get());
    std::vector<FolderEntry> entries;
    auto read = forEachEntry(folder, dir->get(), [&](const dirent& entry) {
        if (entry.d_name[0] == '.') return;  // hidden
        FolderEntry item;
        item.name = entry.d_name;
        item.path = appending(folder, item.name);
        struct stat st {};
        // Looked up by name in the open folder, without walking the path again. An entry that
        // fails here is still listed, with propertiesRead false.
        if (properties == EntryProperties::read && ::fstatat(fd, entry.d_name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
            item.propertiesRead = true;
            item.isFolder = S_ISDIR(st.st_mode);
            item.isSymlink = S_ISLNK(st.st_mode);
            item.isPackage = item.isFolder && hasPackageExtension(item.name);
        }
        entries.push_back(std::move(item));
    });
    if (!read) return std::move(read).error();
    return entries;
}

Result<std::vector<std::string>> listNames(const std::string& folder) {
    auto dir = openFolder(folder);
    if (!dir) return std::move(dir).error();
    std::vector<std::string> names;
    // Copied, since the next readdir may overwrite the entry.
    auto read = forEachEntry(folder, dir->get(), [&](const dirent& entry) { names.emplace_back(entry.d_name); });
    if (!read) return std::move(read).error();
    return names;
}

}  // namespace skarbo::host
