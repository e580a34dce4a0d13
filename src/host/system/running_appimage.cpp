/*
 * Looks for a running AppImage by file identity: it takes the device and inode of the regular file
 * at the path, then compares them with the executable behind each numbered process folder,
 * stopping at the first match.
 */
#include "host/system/running_appimage.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <memory>
#include <string_view>

namespace skarbo::host {

bool isAppImageRunning(const std::string& path) { return isAppImageRunning(path, "/proc"); }

bool isAppImageRunning(const std::string& path, const std::string& procFolder) {
    struct stat file {};
    if (path.empty() || ::stat(path.c_str(), &file) != 0 || !S_ISREG(file.st_mode)) return false;
    std::unique_ptr<DIR, int (*)(DIR*)> folder(::opendir(procFolder.c_str()), &::closedir);
    if (!folder) return false;
    while (const dirent* entry = ::readdir(folder.get())) {
        const std::string_view name(entry->d_name);
        long pid = 0;
        const auto [rest, error] = std::from_chars(name.data(), name.data() + name.size(), pid);
        // The whole name must be a positive number: "1234" passes, "12ab" leaves "ab" unread and
        // "self" does not parse.
        if (error != std::errc() || rest != name.data() + name.size() || pid <= 0) continue;
        // stat through the link reaches the executable even when its name
        // is gone or was reached through another path.
        struct stat executable {};
        // A process that ended since it was listed fails here and is passed over.
        if (::stat((procFolder + "/" + std::string(name) + "/exe").c_str(), &executable) != 0) continue;
        // Inode numbers are unique only within one device, so both must match.
        if (executable.st_dev == file.st_dev && executable.st_ino == file.st_ino) return true;
    }
    return false;
}

}  // namespace skarbo::host
