#include "host/storage/atomic_file.h"

#include "host/system/random.h"
#include "host/fs/unique_fd.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <sys/stat.h>
#include <system_error>
#include <time.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace skarbo::host {

namespace {

std::string reason(int error) { return std::generic_category().message(error); }

std::string quoted(std::string_view path) { return "“" + std::string(path) + "”"; }

int injected(const AtomicWriteFault& fault, AtomicWriteStep step) { return fault ? fault(step) : 0; }

std::string hexSuffix() {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    for (std::uint8_t byte : randomBytes(8)) {
        text += digits[byte >> 4];
        text += digits[byte & 0xf];
    }
    return text;
}

}  // namespace

namespace {

// The walk of createFolders; returns the last folder, opened with O_PATH.
UniqueFd walkCreating(const std::string& path, unsigned mode) {
    const auto fail = [&](int error) { throw FileError("Could not create the folder " + quoted(path) + ": " + reason(error), error); };
    if (path.empty()) fail(ENOENT);

    // Walk down from the root (or the working folder) by descriptor, so each
    // step opens exactly the folder the previous step created or found.
    // O_PATH needs no read permission on folders we only pass through.
    UniqueFd current(::open(path.front() == '/' ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!current.valid()) fail(errno);

    std::size_t start = 0;
    while (start < path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const std::string component = path.substr(start, end - start);
        start = end + 1;
        if (component.empty() || component == ".") continue;

        int next = ::openat(current.get(), component.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (next < 0 && errno == ENOENT) {
            if (::mkdirat(current.get(), component.c_str(), static_cast<mode_t>(mode)) == 0) {
                // mkdir honours the umask; the caller's mode is the one wanted.
                if (::fchmodat(current.get(), component.c_str(), static_cast<mode_t>(mode), 0) != 0) fail(errno);
            } else if (errno != EEXIST) {  // EEXIST: someone else made it meanwhile
                fail(errno);
            }
            next = ::openat(current.get(), component.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        }
        if (next < 0) fail(errno);
        current.reset(next);
    }
    return current;
}

// When this process started, from its start time in clock ticks after boot
// and the time since boot now; nothing when /proc cannot tell.
std::optional<std::chrono::system_clock::time_point> processStart() {
    std::ifstream in("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The command name, in parentheses, may hold spaces and parentheses:
    // the fields after it start after the last ')'.
    const auto close = text.rfind(')');
    if (close == std::string::npos) return std::nullopt;
    std::istringstream fields(text.substr(close + 1));
    std::string field;
    // State is field 3; the start time is field 22.
    for (int number = 3; number <= 22; ++number)
        if (!(fields >> field)) return std::nullopt;
    unsigned long long ticks = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), ticks);
    const long perSecond = ::sysconf(_SC_CLK_TCK);
    if (error != std::errc() || end != field.data() + field.size() || perSecond <= 0) return std::nullopt;
    timespec sinceBoot {};
    if (::clock_gettime(CLOCK_BOOTTIME, &sinceBoot) != 0) return std::nullopt;
    const auto nowSinceBoot = std::chrono::seconds(sinceBoot.tv_sec) + std::chrono::nanoseconds(sinceBoot.tv_nsec);
    const auto startSinceBoot =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(double(ticks) / double(perSecond)));
    return std::chrono::system_clock::now() -
           std::chrono::duration_cast<std::chrono::system_clock::duration>(nowSinceBoot - startSinceBoot);
}

// The target name of a temporary file ".NAME.<16 hex digits>.tmp".
std::optional<std::string_view> temporaryTarget(std::string_view file) {
    constexpr std::string_view suffix = ".tmp";
    constexpr std::size_t digits = 16;
    if (file.size() < 1 + 1 + 1 + digits + suffix.size() || file.front() != '.' || !file.ends_with(suffix))
        return std::nullopt;
    const std::string_view hex = file.substr(file.size() - suffix.size() - digits, digits);
    if (!std::all_of(hex.begin(), hex.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }))
        return std::nullopt;
    if (file[file.size() - suffix.size() - digits - 1] != '.') return std::nullopt;
    return file.substr(1, file.size() - suffix.size() - digits - 2);
}

}  // namespace

void createFolders(const std::string& path, unsigned mode) { walkCreating(path, mode); }

OpenFolder createAndOpenFolder(const std::string& path, unsigned mode) {
    const UniqueFd walked = walkCreating(path, mode);
    // A readable descriptor: fsync of the folder needs one, O_PATH will not do.
    UniqueFd folder(::openat(walked.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.valid())
        throw FileError("Could not open the folder " + quoted(path) + ": " + reason(errno), errno);
    return OpenFolder(std::move(folder), path);
}

void writeFileAtomically(const std::string& folder, const std::string& name, std::string_view bytes,
                         const AtomicWriteFault& fault) {
    UniqueFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.valid()) {
        const int error = errno;
        throw FileError("Could not save the file " + quoted(folder + "/" + name) + ": " + reason(error), error);
    }
    writeFileAtomically(OpenFolder(std::move(dir), folder), name, bytes, fault);
}

void writeFileAtomically(const OpenFolder& folder, const std::string& name, std::string_view bytes,
                         const AtomicWriteFault& fault, UniqueFd* kept) {
    const std::string target = folder.path() + "/" + name;
    const auto fail = [&](int error) { throw FileError("Could not save the file " + quoted(target) + ": " + reason(error), error); };
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) fail(EINVAL);
    const int dir = folder.descriptor();

    // Hidden, so a listing that skips hidden files never takes a stale one
    // (left by a crash) for an entry; random, so two writers never share one.
    std::string temporary;
    UniqueFd file;
    for (int attempt = 0; attempt < 16 && !file.valid(); ++attempt) {
        temporary = "." + name + "." + hexSuffix() + ".tmp";
        if (const int error = injected(fault, AtomicWriteStep::create)) fail(error);
        file.reset(::openat(dir, temporary.c_str(), O_CREAT | O_EXCL | (kept ? O_RDWR : O_WRONLY) | O_CLOEXEC | O_NOFOLLOW,
                            0600));
        if (!file.valid() && errno != EEXIST) fail(errno);
    }
    if (!file.valid()) fail(EEXIST);

    // From here on a failure must not leave the temporary file behind.
    const auto failAndRemove = [&](int error) {
        file.reset();
        ::unlinkat(dir, temporary.c_str(), 0);
        fail(error);
    };

    std::size_t written = 0;
    while (written < bytes.size()) {
        int error = injected(fault, AtomicWriteStep::write);
        if (error == 0) {
            const ssize_t n = ::write(file.get(), bytes.data() + written, bytes.size() - written);
            if (n >= 0) {
                written += static_cast<std::size_t>(n);
                continue;
            }
            error = errno;
        }
        if (error != EINTR) failAndRemove(error);
    }
    if (const int error = injected(fault, AtomicWriteStep::sync)) failAndRemove(error);
    if (::fsync(file.get()) != 0) failAndRemove(errno);
    if (const int error = injected(fault, AtomicWriteStep::close)) failAndRemove(error);
    // close can report a deferred write error (network file systems do); a
    // file kept open reports it at its own later flushes.
    if (!kept && ::close(file.release()) != 0) failAndRemove(errno);
    if (const int error = injected(fault, AtomicWriteStep::rename)) failAndRemove(error);
    if (::renameat(dir, temporary.c_str(), dir, name.c_str()) != 0) failAndRemove(errno);
    // The new name is only durable once the folder itself is on the disk.
    if (const int error = injected(fault, AtomicWriteStep::syncFolder)) fail(error);
    if (::fsync(dir) != 0) fail(errno);
    if (kept) *kept = std::move(file);
}

namespace {

// The first line of a copy aside; the second gives the target's identity
// (device, inode, birth time in nanoseconds), the offset and the length, in
// decimal; the bytes follow.
constexpr std::string_view kStagedMagic = "skarbo staged write 1\n";

// The name of a run's copy file beside the folder: "." + target + this + 16
// hexadecimal digits.
constexpr std::string_view kAsideInfix = ".aside.";

struct StagedWrite {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t born = 0;
    std::uint64_t offset = 0;
    std::string bytes;
};

// Which file `file` is. An inode number alone may be handed to a new file
// once the old one is gone; with its birth time it names one file (0 where
// the file system keeps none).
struct FileIdentityStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t born = 0;
    friend bool operator==(const FileIdentityStamp&, const FileIdentityStamp&) = default;
};

std::optional<FileIdentityStamp> identityOfOpenFile(int file) {
    struct statx status {};
    if (::statx(file, "", AT_EMPTY_PATH, STATX_INO | STATX_BTIME, &status) != 0) return std::nullopt;
    FileIdentityStamp identity;
    identity.device = (std::uint64_t{status.stx_dev_major} << 32) | status.stx_dev_minor;
    identity.inode = status.stx_ino;
    if (status.stx_mask & STATX_BTIME)
        identity.born = static_cast<std::uint64_t>(status.stx_btime.tv_sec) * 1000000000u + status.stx_btime.tv_nsec;
    return identity;
}

std::optional<StagedWrite> parseStagedWrite(std::string_view text) {
    if (!text.starts_with(kStagedMagic)) return std::nullopt;
    text.remove_prefix(kStagedMagic.size());
    const auto lineEnd = text.find('\n');
    if (lineEnd == std::string_view::npos) return std::nullopt;
    const std::string_view line = text.substr(0, lineEnd);
    StagedWrite staged;
    std::uint64_t length = 0;
    std::uint64_t* fields[] = {&staged.device, &staged.inode, &staged.born, &staged.offset, &length};
    const char* at = line.data();
    const char* end = line.data() + line.size();
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        if (i > 0) {
            if (at == end || *at != ' ') return std::nullopt;
            ++at;
        }
        const auto [next, error] = std::from_chars(at, end, *fields[i]);
        if (error != std::errc()) return std::nullopt;
        at = next;
    }
    if (at != end) return std::nullopt;
    const std::string_view bytes = text.substr(lineEnd + 1);
    // A copy cut short by the crash it was meant to outlive is no copy.
    if (bytes.size() != length || staged.offset > kDefaultReadCap || length > kDefaultReadCap) return std::nullopt;
    staged.bytes = std::string(bytes);
    return staged;
}

bool writeAllAt(int file, std::string_view bytes, std::uint64_t offset) {
    while (!bytes.empty()) {
        const ssize_t n = ::pwrite(file, bytes.data(), bytes.size(), static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
        offset += static_cast<std::uint64_t>(n);
    }
    return true;
}

// The target name of a run's copy file ".NAME.aside.<16 hex digits>".
std::optional<std::string_view> asideTarget(std::string_view file) {
    constexpr std::size_t digits = 16;
    if (file.size() < 1 + 1 + kAsideInfix.size() + digits || file.front() != '.') return std::nullopt;
    const std::string_view hex = file.substr(file.size() - digits);
    if (!std::all_of(hex.begin(), hex.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }))
        return std::nullopt;
    if (file.substr(file.size() - digits - kAsideInfix.size(), kAsideInfix.size()) != kAsideInfix) return std::nullopt;
    return file.substr(1, file.size() - 1 - kAsideInfix.size() - digits);
}

// A temporary file left by an interrupted write, older than this process.
struct StaleFile {
    std::string name;
    std::string target;
    std::chrono::system_clock::time_point changed;
};

// Puts the copies aside among `stale` back into their targets, for the
// targets `isDamaged` refuses as they are and accepts once mended.
void mendFromCopiesAside(const OpenFolder& folder, const std::vector<StaleFile>& stale,
                         const std::function<bool(std::string_view bytes)>& isDamaged) {
    std::vector<std::string> targets;
    for (const StaleFile& file : stale)
        if (std::find(targets.begin(), targets.end(), file.target) == targets.end()) targets.push_back(file.target);
    for (const std::string& target : targets) {
        std::vector<StagedWrite> copies;
        for (const StaleFile& file : stale) {
            if (file.target != target) continue;
            try {
                if (auto copy = parseStagedWrite(readWholeFile(folder.path() + "/" + file.name)))
                    copies.push_back(std::move(*copy));
            } catch (const FileError&) {
            }
        }
        if (copies.empty()) continue;
        UniqueFd file(::openat(folder.descriptor(), target.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat status {};
        if (!file.valid() || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode) ||
            static_cast<std::uint64_t>(status.st_size) > kDefaultReadCap)
            continue;
        std::string bytes(static_cast<std::size_t>(status.st_size), '\0');
        std::size_t filled = 0;
        while (filled < bytes.size()) {
            const ssize_t n = ::pread(file.get(), bytes.data() + filled, bytes.size() - filled, static_cast<off_t>(filled));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            filled += static_cast<std::size_t>(n);
        }
        if (filled != bytes.size() || !isDamaged(bytes)) continue;
        // Only copies written for this very file: a file replaced whole since
        // (a later save, a put back) has other bytes at those offsets.
        const auto identity = identityOfOpenFile(file.get());
        if (!identity) continue;
        std::erase_if(copies, [&](const StagedWrite& copy) {
            return FileIdentityStamp{copy.device, copy.inode, copy.born} != *identity ||
                   copy.offset + copy.bytes.size() > bytes.size();
        });
        if (copies.empty()) continue;
        for (const StagedWrite& copy : copies) bytes.replace(static_cast<std::size_t>(copy.offset), copy.bytes.size(), copy.bytes);
        if (isDamaged(bytes)) continue;
        bool written = true;
        for (const StagedWrite& copy : copies) written = written && writeAllAt(file.get(), copy.bytes, copy.offset);
        if (written) ::fdatasync(file.get());
    }
}

}  // namespace

bool flushData(int file) { return ::fdatasync(file) == 0; }

AsideFile::AsideFile() = default;
AsideFile::AsideFile(AsideFile&&) noexcept = default;
AsideFile& AsideFile::operator=(AsideFile&&) noexcept = default;
AsideFile::~AsideFile() {
    if (parent_.valid() && !name_.empty()) ::unlinkat(parent_.get(), name_.c_str(), 0);
}

void writeInPlace(const OpenFolder& folder, const std::string& name, int file, std::uint64_t offset,
                  std::string_view bytes, AsideFile& aside, const AtomicWriteFault& fault, bool flush) {
    const std::string target = folder.path() + "/" + name;
    const auto fail = [&](int error) { throw FileError("Could not save the file " + quoted(target) + ": " + reason(error), error); };
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) fail(EINVAL);
    const int dir = folder.descriptor();
    struct stat status {};
    if (::fstat(file, &status) != 0) fail(errno);
    if (offset + bytes.size() > static_cast<std::uint64_t>(status.st_size)) fail(EINVAL);
    const auto identity = identityOfOpenFile(file);
    if (!identity) fail(errno);

    // The copy's own file is made once per run, beside the folder: making
    // and deleting a file for every change would cost more than the change,
    // and some file systems make each new file pay for the ones deleted
    // shortly before it.
    if (!aside.file_.valid()) {
        aside.parent_.reset(::openat(dir, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!aside.parent_.valid()) fail(errno);
        for (int attempt = 0; attempt < 16 && !aside.file_.valid(); ++attempt) {
            aside.name_ = "." + name + std::string(kAsideInfix) + hexSuffix();
            aside.file_.reset(::openat(aside.parent_.get(), aside.name_.c_str(),
                                       O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC | O_NOFOLLOW, 0600));
            if (!aside.file_.valid() && errno != EEXIST) {
                aside.name_.clear();
                fail(errno);
            }
        }
        if (!aside.file_.valid()) {
            aside.name_.clear();
            fail(EEXIST);
        }
    }

    std::string copy(kStagedMagic);
    copy += std::to_string(identity->device) + " " + std::to_string(identity->inode) + " " +
            std::to_string(identity->born) + " " + std::to_string(offset) + " " + std::to_string(bytes.size()) + "\n";
    copy += bytes;
    std::size_t written = 0;
    while (written < copy.size()) {
        int error = injected(fault, AtomicWriteStep::write);
        if (error == 0) {
            const ssize_t n = ::pwrite(aside.file_.get(), copy.data() + written, copy.size() - written,
                                       static_cast<off_t>(written));
            if (n >= 0) {
                written += static_cast<std::size_t>(n);
                continue;
            }
            error = errno;
        }
        if (error != EINTR) fail(error);
    }
    if (::ftruncate(aside.file_.get(), static_cast<off_t>(copy.size())) != 0) fail(errno);
    // The copy is not flushed: that would double the flushes of every
    // change for a mend that only a power cut in the middle of a block's
    // write needs. It reaches the disk with the file system's own writeback
    // when it lives long enough, which is all a mend can count on.
    if (const int error = injected(fault, AtomicWriteStep::sync)) fail(error);
    if (const int error = injected(fault, AtomicWriteStep::close)) fail(error);

    // While the write in place goes on, the copy is in the folder under a
    // temporary name, where the next save of any run finds it.
    std::string temporary;
    bool linked = false;
    bool linkRefused = false;
    for (int attempt = 0; attempt < 16 && !linked && !linkRefused; ++attempt) {
        temporary = "." + name + "." + hexSuffix() + ".tmp";
        if (const int error = injected(fault, AtomicWriteStep::create)) fail(error);
        linked = ::linkat(aside.parent_.get(), aside.name_.c_str(), dir, temporary.c_str(), 0) == 0;
        linkRefused = !linked && errno != EEXIST;
    }
    if (linkRefused) {
        // A folder that takes no link from its parent (a mount of its own, a
        // file system without hard links) gets a copy of its own.
        UniqueFd own(::openat(dir, temporary.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC | O_NOFOLLOW, 0600));
        if (!own.valid()) fail(errno);
        const int ownFd = own.release();
        const bool copied = writeAllAt(ownFd, copy, 0);
        const int error = errno;
        if (::close(ownFd) != 0 || !copied) {
            ::unlinkat(dir, temporary.c_str(), 0);
            fail(copied ? EIO : error);
        }
        linked = true;
    }
    if (!linked) fail(EEXIST);

    // From here on the copy stays in the folder when anything fails.
    if (const int error = injected(fault, AtomicWriteStep::rename)) {
        ::unlinkat(dir, temporary.c_str(), 0);
        fail(error);
    }
    if (!writeAllAt(file, bytes, offset)) fail(errno ? errno : EIO);
    if (const int error = injected(fault, AtomicWriteStep::syncFolder)) fail(error);
    if (flush && ::fdatasync(file) != 0) fail(errno);
    ::unlinkat(dir, temporary.c_str(), 0);
}

int removeStaleTemporaryFiles(const OpenFolder& folder, const std::function<bool(std::string_view name)>& isOwnTarget,
                              const std::function<bool(std::string_view bytes)>& isDamaged) {
    const auto started = processStart();
    if (!started) return 0;
    // fdopendir takes the descriptor over; the folder keeps its own.
    const int listed = ::openat(folder.descriptor(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listed < 0) return 0;
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::fdopendir(listed), &::closedir);
    if (!dir) {
        ::close(listed);
        return 0;
    }
    std::vector<StaleFile> stale;
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string_view name(entry->d_name);
        const auto target = temporaryTarget(name);
        if (!target || !isOwnTarget(*target)) continue;
        struct stat status {};
        if (::fstatat(folder.descriptor(), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(status.st_mode))
            continue;
        const auto changed = std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::seconds(status.st_mtim.tv_sec) + std::chrono::nanoseconds(status.st_mtim.tv_nsec)));
        if (changed >= *started) continue;
        stale.push_back({std::string(name), std::string(*target), changed});
    }
    if (isDamaged) {
        std::stable_sort(stale.begin(), stale.end(), [](const StaleFile& a, const StaleFile& b) { return a.changed < b.changed; });
        mendFromCopiesAside(folder, stale, isDamaged);
    }
    int removed = 0;
    for (const StaleFile& file : stale)
        if (::unlinkat(folder.descriptor(), file.name.c_str(), 0) == 0) ++removed;

    // The copy files of runs that never ended, beside the folder.
    const int parent = ::openat(folder.descriptor(), "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0) return removed;
    std::unique_ptr<DIR, int (*)(DIR*)> above(::fdopendir(parent), &::closedir);
    if (!above) {
        ::close(parent);
        return removed;
    }
    while (const dirent* entry = ::readdir(above.get())) {
        const std::string_view name(entry->d_name);
        const auto target = asideTarget(name);
        if (!target || !isOwnTarget(*target)) continue;
        struct stat status {};
        if (::fstatat(parent, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(status.st_mode)) continue;
        const auto changed = std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::seconds(status.st_mtim.tv_sec) + std::chrono::nanoseconds(status.st_mtim.tv_nsec)));
        if (changed >= *started) continue;
        if (::unlinkat(parent, entry->d_name, 0) == 0) ++removed;
    }
    return removed;
}

std::string readWholeFile(const std::string& path, std::size_t cap) {
    const auto fail = [&](const std::string& why, int error) {
        throw FileError("Could not read the file " + quoted(path) + ": " + why, error);
    };
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (!file.valid()) fail(reason(errno), errno);
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) fail(reason(errno), errno);
    if (!S_ISREG(status.st_mode)) fail("It is not a regular file.", 0);
    if (status.st_size < 0 || static_cast<std::uint64_t>(status.st_size) > cap) fail(reason(EFBIG), EFBIG);

    // The size is only a hint: the file may change while it is read, so the
    // cap is enforced on what is actually read.
    std::string bytes(static_cast<std::size_t>(status.st_size) + 1, '\0');
    std::size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (bytes.size() > cap) fail(reason(EFBIG), EFBIG);
            bytes.resize(std::min(cap + 1, bytes.size() * 2));
        }
        const ssize_t n = ::read(file.get(), bytes.data() + filled, bytes.size() - filled);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) fail(reason(errno), errno);
        if (n == 0) break;
        filled += static_cast<std::size_t>(n);
    }
    bytes.resize(filled);
    return bytes;
}

}  // namespace skarbo::host
