#include "host/fs/listing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <memory>
#include <string_view>

#include "host/fs/directory_records.h"
#include "host/fs/paths.h"
#include "host/fs/unique_fd.h"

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

Error listingError(const std::string& folder, int error) {
    return Error{ErrorCode::system, error, "Could not read the folder " + quoted(folder) + ": " + systemReason(error)};
}

// Opens the folder for reading its entries. The folder itself is taken as
// named (a link to a folder is listed, as the caller asked for that path);
// its entries are never followed.
Result<UniqueFd> openFolder(const std::string& folder) {
    UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.valid()) return listingError(folder, errno);
    return fd;
}

// Calls `onEntry` with the name of each entry of the open folder `fd` but
// "." and "..". The records are read straight from the kernel, as the tree
// walk reads them: a directory stream would first examine the folder again
// and set flags the descriptor already has, a few calls per folder that a
// scan, listing one folder per location, pays many times over.
template <typename OnEntry>
Result<void> forEachEntry(const std::string& folder, int fd, OnEntry&& onEntry) {
    constexpr std::size_t kChunk = 32 * 1024;
    // Left uninitialised: a small folder touches only what its records fill.
    const std::unique_ptr<char[]> records(new char[kChunk]);
    for (;;) {
        const ssize_t n = ::getdents64(fd, records.get(), kChunk);
        if (n < 0) return listingError(folder, errno);
        if (n == 0) return {};
        const auto end = static_cast<std::size_t>(n);
        for (std::size_t pos = 0; pos < end;) {
            const auto record = directoryRecordAt(records.get(), pos, end);
            if (!record) return listingError(folder, EIO);
            pos += record->length;
            if (!isDotOrDotDot(record->name)) onEntry(record->name);
        }
    }
}

}  // namespace

Result<std::vector<FolderEntry>> listFolder(const std::string& folder, EntryProperties properties) {
    auto dir = openFolder(folder);
    if (!dir) return std::move(dir).error();
    const int fd = dir->get();
    std::vector<FolderEntry> entries;
    auto read = forEachEntry(folder, fd, [&](const char* name) {
        if (name[0] == '.') return;  // hidden
        FolderEntry item;
        item.name = name;
        item.path = appending(folder, item.name);
        struct stat st {};
        if (properties == EntryProperties::read && ::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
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
    auto read = forEachEntry(folder, dir->get(), [&](const char* name) { names.emplace_back(name); });
    if (!read) return std::move(read).error();
    return names;
}

}  // namespace skarbo::host
