/*
 * Works out where the user's home, the trash and the running program lie, from environment
 * variables, the password database and /proc/self/exe. Nothing is cached: each call looks again,
 * so a changed $HOME shows in the next answer. A home or executable that cannot be found comes
 * back as an empty string, not as an error, and callers have to check for it.
 */
#include "host/system/environment.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>
#include <vector>

#include "host/fs/paths.h"
#include "host/bundle/enclosing_bundle.h"

namespace skarbo::host {

namespace {

// The home of the password database's entry for this user; nothing when
// there is no entry.
std::optional<std::string> passwordHome() {
    long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf may return -1, and a positive value is only a hint. ERANGE therefore doubles the
    // buffer, from 4096 to 8192 and so on; once it has reached 1 MiB, a further ERANGE ends in
    // nullopt.
    std::size_t size = suggested > 0 ? static_cast<std::size_t>(suggested) : 4096;
    for (;;) {
        std::vector<char> buffer(size);
        passwd entry {};
        passwd* result = nullptr;
        const int error = ::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &result);
        if (error == ERANGE && size < 1024 * 1024) {
            size *= 2;
            continue;
        }
        if (error != 0 || result == nullptr) return std::nullopt;
        // The entry's strings lie in `buffer`, which ends with this pass of the loop, so the path
        // is copied out. An entry without a folder gives an empty string, which
        // missingHomeFolderMessage words differently from nullopt.
        return std::string(result->pw_dir != nullptr ? result->pw_dir : "");
    }
}

std::string executablePath() { return readLink("/proc/self/exe").value_or(std::string()); }

}  // namespace

std::string homeFolder() {
    // An empty or relative $HOME would make every location relative to the
    // working folder; the password database is the truth then.
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') return standardize(home);
    const std::string fromDatabase = passwordHome().value_or(std::string());
    if (!fromDatabase.empty() && fromDatabase.front() == '/') return standardize(fromDatabase);
    return {};
}

bool environmentFlag(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0';
}

std::string resolvedHomeFolder() {
    const std::string home = homeFolder();
    return home.empty() ? home : resolveSymlinks(home);
}

std::string readingHome(const std::string& path) {
    const std::string home = homeFolder();
    return rebased(standardize(path), home, home.empty() ? home : resolveSymlinks(home));
}

// Meant for when homeFolder() came back empty: the last branch of each half takes the value to be
// relative without testing it, so an absolute $HOME would be reported wrongly.
std::string missingHomeFolderMessage() {
    std::string variable;
    const char* home = std::getenv("HOME");
    if (home == nullptr)
        variable = "$HOME is not set";
    else if (home[0] == '\0')
        variable = "$HOME is empty";
    else
        variable = "$HOME is not an absolute path (\u201c" + std::string(home) + "\u201d)";
    const auto fromDatabase = passwordHome();
    std::string database;
    if (!fromDatabase)
        database = "the user has no home in the password database";
    else if (fromDatabase->empty())
        database = "the user's entry in the password database has no home";
    else
        database = "the password database gives a relative home (\u201c" + *fromDatabase + "\u201d)";
    return "Cannot find the home folder: " + variable + " and " + database;
}

std::string ownBundleLocation() { return bundleLocationOfExecutable(executablePath()); }

std::string bundleLocationOfExecutable(const std::string& executable) {
    if (executable.empty() || executable.front() != '/') return {};
    const std::string path = standardize(executable);
    // /opt/Foo.app/bin/foo gives /opt/Foo.app, while /usr/bin/foo gives /usr/bin.
    return enclosingApplicationBundle(path).value_or(deletingLastComponent(path));
}

std::string homeTrashFolder(const std::string& home) {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && data[0] == '/')
        return appending(standardize(data), "Trash");
    return appending(standardize(home), ".local/share/Trash");
}

}  // namespace skarbo::host
