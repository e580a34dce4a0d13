#include "host/system/running_apps.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <dirent.h>
#include <memory>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "host/fs/io.h"
#include "host/fs/paths.h"

namespace skarbo::host {

namespace {

constexpr std::string_view kDeleted = " (deleted)";
// Far beyond the mappings and command line of any real process.
constexpr std::size_t kMaxProcFile = std::size_t{8} << 20;

bool isInsideOrSame(std::string_view path, std::string_view folder) { return path == folder || isInside(path, folder); }

struct Object {
    ::dev_t device = 0;
    ::ino_t inode = 0;
};

// A file a process holds, as the kernel names it, with the object it is when
// that can be read.
struct HeldFile {
    std::string path;
    std::optional<Object> object;
};

// The path of a held file if it still names the object held: the kernel adds
// " (deleted)" to the name of a file that was unlinked, and a name that
// really ends in " (deleted)" is told apart by its device and inode.
std::optional<std::string> livePath(const HeldFile& file) {
    if (!file.path.ends_with(kDeleted)) return file.path;
    struct stat status {};
    if (file.object && ::lstat(file.path.c_str(), &status) == 0 && status.st_dev == file.object->device &&
        status.st_ino == file.object->inode)
        return file.path;
    return std::nullopt;
}

std::optional<std::string> readProcFile(const std::string& path) {
    auto text = readWholeFile(path, kMaxProcFile);
    if (!text) return std::nullopt;
    return std::move(*text);
}

// The file-backed mappings of /proc/PID/maps: "address perms offset
// major:minor inode   /path", where the kernel writes a newline in a name
// as "\012".
std::vector<HeldFile> mappedFiles(std::string_view maps) {
    std::vector<HeldFile> files;
    while (!maps.empty()) {
        const auto end = maps.find('\n');
        std::string_view line = maps.substr(0, end);
        maps = end == std::string_view::npos ? std::string_view() : maps.substr(end + 1);

        std::array<std::string_view, 5> fields;
        std::size_t at = 0;
        bool complete = true;
        for (auto& field : fields) {
            while (at < line.size() && line[at] == ' ') ++at;
            const auto stop = std::min(line.find(' ', at), line.size());
            field = line.substr(at, stop - at);
            at = stop;
            if (field.empty()) complete = false;
        }
        const auto slash = line.find('/', at);
        if (!complete || slash == std::string_view::npos) continue;

        const std::string_view device = fields[3];
        const auto colon = device.find(':');
        unsigned major = 0, minor = 0;
        unsigned long long inode = 0;
        if (colon == std::string_view::npos ||
            std::from_chars(device.data(), device.data() + colon, major, 16).ec != std::errc() ||
            std::from_chars(device.data() + colon + 1, device.data() + device.size(), minor, 16).ec != std::errc() ||
            std::from_chars(fields[4].data(), fields[4].data() + fields[4].size(), inode).ec != std::errc() || inode == 0)
            continue;

        std::string path;
        for (std::size_t i = slash; i < line.size(); ++i) {
            if (line.compare(i, 4, "\\012") == 0) {
                path += '\n';
                i += 3;
            } else {
                path += line[i];
            }
        }
        if (files.empty() || files.back().path != path)  // one file is usually mapped several times
            files.push_back({std::move(path), Object{::makedev(major, minor), static_cast<::ino_t>(inode)}});
    }
    return files;
}

// The program name without a leading "-" (a login shell) and without the
// version that often ends it ("python3.11", "tclsh8.6").
std::string_view programName(std::string_view path) {
    const auto slash = path.rfind('/');
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (name.ends_with(kDeleted)) name.remove_suffix(kDeleted.size());
    while (!name.empty() && name.front() == '-') name.remove_prefix(1);
    while (!name.empty() && ((name.back() >= '0' && name.back() <= '9') || name.back() == '.')) name.remove_suffix(1);
    return name;
}

// Programs that run a script named on their command line. There is no
// system list of them; these are the ones an application ships scripts for.
bool isScriptInterpreter(std::string_view name) {
    static constexpr std::string_view interpreters[] = {
        "sh",   "bash", "dash",   "zsh", "ksh", "mksh", "ash",  "csh",    "tcsh",  "fish", "python",
        "perl", "ruby", "node",   "nodejs", "php", "lua", "luajit", "tclsh", "wish", "osascript",
    };
    return std::find(std::begin(interpreters), std::end(interpreters), name) != std::end(interpreters);
}

// `path` from a command line, made absolute against the process's working
// folder and freed of links; nothing when it is relative and the working
// folder cannot be read.
std::optional<std::string> commandLinePath(std::string_view path, const std::optional<std::string>& workingFolder) {
    if (path.empty()) return std::nullopt;
    if (path.front() == '/') return resolveSymlinks(path);
    if (!workingFolder || workingFolder->empty() || workingFolder->front() != '/') return std::nullopt;
    return resolveSymlinks(appending(*workingFolder, path));
}

// True when the process of the folder `process` runs something inside
// `bundle` (a path without links).
bool runsInside(const std::string& process, const std::string& bundle) {
    const auto inside = [&](const std::optional<std::string>& path) { return path && isInsideOrSame(*path, bundle); };

    // The executable. stat through the link reaches the object even when
    // its name is gone.
    const auto executable = readLink(process + "/exe");
    if (executable) {
        HeldFile file{*executable, std::nullopt};
        struct stat status {};
        if (::stat((process + "/exe").c_str(), &status) == 0) file.object = Object{status.st_dev, status.st_ino};
        if (inside(livePath(file))) return true;
    }

    // Every file it has mapped: the executable again, and the frameworks,
    // libraries and resources a helper loads from its bundle.
    if (const auto maps = readProcFile(process + "/maps"))
        for (const auto& file : mappedFiles(*maps))
            if (inside(livePath(file))) return true;

    // The command line is readable for any process: the program it names,
    // and for an interpreter the script it runs (its first argument that is
    // not an option).
    const auto commandLine = readProcFile(process + "/cmdline");
    if (!commandLine || commandLine->empty()) return false;
    std::vector<std::string_view> arguments;
    for (std::string_view rest = *commandLine; !rest.empty();) {
        const auto nul = rest.find('\0');
        arguments.push_back(rest.substr(0, nul));
        rest = nul == std::string_view::npos ? std::string_view() : rest.substr(nul + 1);
    }
    const auto workingFolder = readLink(process + "/cwd");
    if (!executable && inside(commandLinePath(arguments[0], workingFolder))) return true;
    if (!isScriptInterpreter(programName(executable ? *executable : arguments[0]))) return false;
    const auto script = std::find_if(arguments.begin() + 1, arguments.end(),
                                     [](std::string_view argument) { return !argument.starts_with('-'); });
    return script != arguments.end() && inside(commandLinePath(*script, workingFolder));
}

}  // namespace

bool isApplicationRunning(const std::string& bundlePath) { return isApplicationRunning(bundlePath, "/proc"); }

bool isApplicationRunning(const std::string& bundlePath, const std::string& procFolder) {
    // The kernel names files without links; so must the bundle be.
    const std::string bundle = resolveSymlinks(standardize(bundlePath));
    if (bundle.empty() || bundle == "/") return false;
    std::unique_ptr<DIR, int (*)(DIR*)> folder(::opendir(procFolder.c_str()), &::closedir);
    if (!folder) return false;
    const long self = ::getpid();
    while (const dirent* entry = ::readdir(folder.get())) {
        const std::string_view name(entry->d_name);
        long pid = 0;
        const auto [rest, error] = std::from_chars(name.data(), name.data() + name.size(), pid);
        if (error != std::errc() || rest != name.data() + name.size() || pid <= 0) continue;
        // This process looks at the bundle; it does not run it.
        if (pid == self && procFolder == "/proc") continue;
        if (runsInside(procFolder + "/" + std::string(name), bundle)) return true;
    }
    return false;
}

}  // namespace skarbo::host
