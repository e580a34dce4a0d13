#include "host/system/running_apps.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <charconv>
#include <dirent.h>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "host/fs/io.h"
#include "host/fs/paths.h"
#include "host/fs/tree_walk.h"
#include "host/system/script_arguments.h"

namespace skarbo::host {

namespace {

constexpr std::string_view kDeleted = " (deleted)";
// Far beyond the mappings and command line of any real process.
constexpr std::size_t kMaxProcFile = std::size_t{8} << 20;
// The files of a bundle known by their object: beyond this many entries the
// rest are known by path only.
constexpr std::uint64_t kMaxBundleEntries = 200000;

bool isInsideOrSame(std::string_view path, std::string_view folder) { return path == folder || isInside(path, folder); }

struct Object {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    friend auto operator<=>(const Object&, const Object&) = default;
};

std::optional<Object> objectAt(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return std::nullopt;
    return Object{status.st_dev, status.st_ino};
}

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
            files.push_back({std::move(path), Object{::makedev(major, minor), inode}});
    }
    return files;
}

Error unreadable(const std::string& path, int systemError) {
    return {ErrorCode::system, systemError,
            "Skarbo cannot tell whether the application is running: could not read " + quoted(path) + ": " +
                systemReason(systemError) + "."};
}

// What the check knows of the bundle, and how it reads the process folders.
class RunningCheck {
public:
    RunningCheck(std::string bundle, const RunningCheckSeams& seams) : bundle_(std::move(bundle)), seams_(seams) {
        bundleObject_ = objectAt(bundle_);
        // Every file of the bundle by its object, so that a hard link to one
        // of them, or the bundle seen through a bind mount, is still known.
        std::uint64_t entries = 0;
        (void)walkTree(bundle_, {[this, &entries](const WalkEntry& entry) {
                                     if (entry.inode != 0) files_.insert({entry.device, entry.inode});
                                     return ++entries < kMaxBundleEntries ? WalkStep::next : WalkStep::stop;
                                 },
                                 {}});
    }

    // Whether this process's own folder can be read as the check reads
    // every other: when it cannot, neither can those of this user's other
    // processes, and the check would see nothing run.
    Result<void> readsOwnProcess(const std::string& process) {
        std::optional<Error> error;
        const auto failed = [&error](const std::string& path, int systemError) {
            if (!error) error = unreadable(path, systemError);
        };
        (void)readLinkOf(process + "/exe", failed);
        (void)readFile(process + "/maps", failed);
        (void)listFolder(process + "/fd", failed);
        if (error) return *std::move(error);
        return {};
    }

    // Whether the process of the folder `process` runs something inside the
    // bundle. What cannot be read of it (a process of another user, or one
    // that ended meanwhile) tells nothing.
    bool runsInside(const std::string& process) {
        const auto failed = [](const std::string&, int) {};

        const std::string exePath = process + "/exe";
        const auto executable = readLinkOf(exePath, failed);
        if (executable && holds({*executable, objectOf(exePath)})) return true;

        if (const auto maps = readFile(process + "/maps", failed))
            for (const auto& file : mappedFiles(*maps))
                if (holds(file)) return true;

        const std::string cwdPath = process + "/cwd";
        if (const auto workingFolder = readLinkOf(cwdPath, failed); workingFolder && isWithinBundle(*workingFolder))
            return true;

        const std::string fdFolder = process + "/fd";
        if (auto names = listFolder(fdFolder, failed)) {
            for (const auto& name : *names) {
                const std::string fd = fdFolder + "/" + name;
                const auto target = readLinkOf(fd, failed);
                // Sockets, pipes and the like are named "socket:[…]", not a path.
                if (target && target->starts_with('/') && holds({*target, objectOf(fd)})) return true;
            }
        }

        // The command line is readable for any process: the program it
        // names, and for an interpreter the scripts it runs.
        const auto commandLine = readFile(process + "/cmdline", failed);
        if (!commandLine || commandLine->empty()) return false;
        std::vector<std::string_view> arguments;
        for (std::string_view rest = *commandLine; !rest.empty();) {
            const auto nul = rest.find('\0');
            arguments.push_back(rest.substr(0, nul));
            rest = nul == std::string_view::npos ? std::string_view() : rest.substr(nul + 1);
        }
        if (!executable && namesBundleFile(arguments[0])) return true;
        const auto name = interpreterName(executable ? std::string_view(*executable) : arguments[0]);
        if (!isScriptInterpreter(name)) return false;
        for (const auto& script : scriptArguments(name, arguments))
            if (namesBundleFile(script)) return true;
        return false;
    }

private:
    template <typename Failed>
    std::optional<std::string> readLinkOf(const std::string& path, const Failed& failed) {
        if (const int fault = this->fault(path)) return failed(path, fault), std::nullopt;
        std::string target(4096, '\0');
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length < 0) return failed(path, errno), std::nullopt;
        target.resize(static_cast<std::size_t>(length));
        return target;
    }

    template <typename Failed>
    std::optional<std::string> readFile(const std::string& path, const Failed& failed) {
        if (const int fault = this->fault(path)) return failed(path, fault), std::nullopt;
        auto text = readWholeFile(path, kMaxProcFile);
        if (!text) return failed(path, text.error().systemError), std::nullopt;
        return std::move(*text);
    }

    template <typename Failed>
    std::optional<std::vector<std::string>> listFolder(const std::string& path, const Failed& failed) {
        if (const int fault = this->fault(path)) return failed(path, fault), std::nullopt;
        std::unique_ptr<DIR, int (*)(DIR*)> folder(::opendir(path.c_str()), &::closedir);
        if (!folder) return failed(path, errno), std::nullopt;
        std::vector<std::string> names;
        while (const dirent* entry = ::readdir(folder.get())) {
            const std::string_view name(entry->d_name);
            if (name != "." && name != "..") names.emplace_back(name);
        }
        return names;
    }

    int fault(const std::string& path) const { return seams_.readFault ? seams_.readFault(path) : 0; }

    std::optional<Object> objectOf(const std::string& path) const {
        if (fault(path) != 0) return std::nullopt;
        return objectAt(path);
    }

    // Whether a file a process holds is one of the bundle's: by its live
    // path, or by its object whatever its name.
    bool holds(const HeldFile& file) const {
        if (file.object && files_.contains(*file.object)) return true;
        const auto path = livePath(file);
        return path && isInsideOrSame(*path, bundle_);
    }

    // Whether the absolute path `path` names a file of the bundle; a
    // relative one names nothing that can be known.
    bool namesBundleFile(std::string_view path) const {
        if (path.empty() || path.front() != '/') return false;
        const std::string resolved = resolveSymlinks(path);
        if (isInsideOrSame(resolved, bundle_)) return true;
        const auto object = objectAt(resolved);
        return object && files_.contains(*object);
    }

    // Whether the folder `path` is the bundle or inside it: by its path, or
    // because it or a folder above it is the bundle's folder seen elsewhere
    // (a bind mount). Folders seen before are remembered.
    bool isWithinBundle(const std::string& path) {
        const std::string live = path.ends_with(kDeleted) ? std::string() : path;
        if (live.empty() || live.front() != '/') return false;
        if (isInsideOrSame(live, bundle_)) return true;
        if (!bundleObject_) return false;
        // Each folder remembers whether it or one above it is the bundle.
        std::vector<std::string> chain;
        bool within = false;
        for (std::string folder = live; folder.size() > 1; folder = deletingLastComponent(folder)) {
            if (const auto known = folders_.find(folder); known != folders_.end()) {
                within = known->second;
                break;
            }
            chain.push_back(folder);
        }
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            within = within || objectAt(*it) == bundleObject_;
            folders_.emplace(*it, within);
        }
        return within;
    }

    std::string bundle_;
    const RunningCheckSeams& seams_;
    std::optional<Object> bundleObject_;
    std::set<Object> files_;
    std::map<std::string, bool> folders_;
};

}  // namespace

Result<bool> isApplicationRunning(const std::string& bundlePath, const RunningCheckSeams& seams) {
    // The kernel names files without links; so must the bundle be.
    const std::string bundle = resolveSymlinks(standardize(bundlePath));
    if (bundle.empty() || bundle == "/") return false;
    const std::string& procFolder = seams.procFolder;
    if (const int fault = seams.readFault ? seams.readFault(procFolder) : 0) return unreadable(procFolder, fault);
    std::unique_ptr<DIR, int (*)(DIR*)> folder(::opendir(procFolder.c_str()), &::closedir);
    if (!folder) return unreadable(procFolder, errno);

    RunningCheck check(bundle, seams);
    // Only the system's process folder holds this process.
    const bool real = procFolder == "/proc";
    const long self = ::getpid();
    bool sawSelf = false;
    while (const dirent* entry = ::readdir(folder.get())) {
        const std::string_view name(entry->d_name);
        long pid = 0;
        const auto [rest, error] = std::from_chars(name.data(), name.data() + name.size(), pid);
        if (error != std::errc() || rest != name.data() + name.size() || pid <= 0) continue;
        const std::string process = procFolder + "/" + std::string(name);
        // This process looks at the bundle; it does not run it. But what
        // can be read of it tells what can be read of this user's others.
        if (real && pid == self) {
            sawSelf = true;
            if (auto readable = check.readsOwnProcess(process); !readable) return std::move(readable).error();
            continue;
        }
        if (check.runsInside(process)) return true;
    }
    if (real && !sawSelf)
        return Error{ErrorCode::system, 0,
                     "Skarbo cannot tell whether the application is running: " + quoted(procFolder) +
                         " does not show this user's processes."};
    return false;
}

}  // namespace skarbo::host
