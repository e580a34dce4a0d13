/*
 * Cleans up what interrupted writes left behind, mending torn targets on the way.
 * removeStaleTemporaryFiles works out when this process started, gathers the older temporary files
 * of the folder, hands them to mendFromCopiesAside when the caller can judge damage, and only then
 * unlinks them; last come the copy files in the parent folder. Mending has to precede removal,
 * since the bytes it needs are in the files about to go. Failures skip a file or end the work
 * early and are not reported.
 */
#include "host/storage/mending.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "host/fs/file_status.h"
#include "host/fs/io.h"
#include "host/storage/copy_aside.h"
#include "host/storage/temporary_name.h"

namespace skarbo::host {

namespace {

// When this process started, from its start time in clock ticks after boot
// and the time since boot now; nothing when /proc cannot tell.
std::optional<std::chrono::system_clock::time_point> processStart() {
    // A line of a few hundred bytes; the cap only bounds a kernel gone wrong.
    const auto read = readWholeFile("/proc/self/stat", 64 * 1024);
    if (!read) return std::nullopt;
    const std::string& text = *read;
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
    // The field must be a number to its last character; a partly read one would give a wrong start
    // time.
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), ticks);
    const long perSecond = ::sysconf(_SC_CLK_TCK);
    if (error != std::errc() || end != field.data() + field.size() || perSecond <= 0) return std::nullopt;
    timespec sinceBoot {};
    // The start time in /proc counts from boot with time asleep included, as CLOCK_BOOTTIME does;
    // CLOCK_MONOTONIC would leave the sleep out.
    if (::clock_gettime(CLOCK_BOOTTIME, &sinceBoot) != 0) return std::nullopt;
    const auto nowSinceBoot = std::chrono::seconds(sinceBoot.tv_sec) + std::chrono::nanoseconds(sinceBoot.tv_nsec);
    // With 100 ticks a second, 250000 ticks is 2500 seconds after boot; if boot was 2600 seconds
    // ago, the process started 100 seconds before now.
    const auto startSinceBoot =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(double(ticks) / double(perSecond)));
    // Expressed in wall clock time, because it is compared with the modification times of files.
    return std::chrono::system_clock::now() -
           std::chrono::duration_cast<std::chrono::system_clock::duration>(nowSinceBoot - startSinceBoot);
}

std::chrono::system_clock::time_point lastChanged(const struct stat& status) {
    return std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(
        std::chrono::seconds(status.st_mtim.tv_sec) + std::chrono::nanoseconds(status.st_mtim.tv_nsec)));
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
    // Each target is taken once with all its copies, so that it is judged after every one of them
    // is applied, not after each.
    for (const StaleFile& file : stale)
        if (std::find(targets.begin(), targets.end(), file.target) == targets.end()) targets.push_back(file.target);
    for (const std::string& target : targets) {
        std::vector<CopyAside> copies;
        for (const StaleFile& file : stale) {
            if (file.target != target) continue;
            const auto text = readWholeFileAt(folder.descriptor(), file.name, folder.path() + "/" + file.name);
            if (!text) continue;
            // An ordinary temporary file of a whole-file write lacks the magic line and drops out
            // here; it is still removed later.
            if (auto copy = parseCopyAside(*text)) copies.push_back(std::move(*copy));
        }
        if (copies.empty()) continue;
        const std::string path = folder.path() + "/" + target;
        // O_NONBLOCK keeps the open from hanging should the name belong to a FIFO.
        UniqueFd file(::openat(folder.descriptor(), target.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (!file.valid()) continue;
        auto bytes = readWholeOpenFile(file.get(), path);
        // A target that is in order is left alone, even when copies for it exist.
        if (!bytes || !isDamaged(*bytes)) continue;
        // Taken from the open descriptor, so the identity checked is that of the file just read
        // and about to be written, even if the name has moved on.
        const auto status = openFileStatus(file.get());
        if (!status) continue;
        // Mending never makes the file longer: 100 bytes at offset 4050 would end at 4150, so a
        // target of 4096 bytes drops that copy.
        std::erase_if(copies, [&](const CopyAside& copy) {
            return !copy.isFor(*status) || copy.offset + copy.bytes.size() > bytes->size();
        });
        if (copies.empty()) continue;
        // Tried in memory first, oldest copy first, so that where two overlap the later write
        // wins.
        for (const CopyAside& copy : copies)
            bytes->replace(static_cast<std::size_t>(copy.offset), copy.bytes.size(), copy.bytes);
        // Still damaged with all the copies applied: the file on the disk has not been touched and
        // stays so.
        if (isDamaged(*bytes)) continue;
        bool written = true;
        // Same order as in memory; after a failed write the remaining copies are not attempted.
        for (const CopyAside& copy : copies) written = written && writeFullAt(file.get(), copy.bytes, copy.offset).ok();
        if (written) ::fdatasync(file.get());
    }
}

}  // namespace

int removeStaleTemporaryFiles(const OpenFolder& folder, const std::function<bool(std::string_view name)>& isOwnTarget,
                              const std::function<bool(std::string_view bytes)>& isDamaged) {
    const auto started = processStart();
    // Without the start time, a leftover cannot be told from a write in progress, so nothing is
    // removed.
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
        // The caller decides by target name, so hidden files of the same form that are not its own
        // stay.
        if (!target || !isOwnTarget(*target)) continue;
        struct stat status {};
        if (::fstatat(folder.descriptor(), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(status.st_mode))
            continue;
        const auto changed = lastChanged(status);
        // A file changed at the very moment of the start counts as new and is kept.
        if (changed >= *started) continue;
        stale.push_back({std::string(name), std::string(*target), changed});
    }
    if (isDamaged) {
        // Oldest first, as mendFromCopiesAside relies on the order of this list; files with equal
        // times keep the order they were listed in.
        std::stable_sort(stale.begin(), stale.end(), [](const StaleFile& a, const StaleFile& b) { return a.changed < b.changed; });
        mendFromCopiesAside(folder, stale, isDamaged);
    }
    int removed = 0;
    // Goes through the collected list, mended or not; a file that someone else has already removed
    // is not counted.
    for (const StaleFile& file : stale)
        if (::unlinkat(folder.descriptor(), file.name.c_str(), 0) == 0) ++removed;

    // The copy files of runs that never ended, beside the folder.
    const int parent = ::openat(folder.descriptor(), "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0) return removed;
    // `above` owns the descriptor from here, but `parent` stays usable for the calls below for as
    // long as `above` lives.
    std::unique_ptr<DIR, int (*)(DIR*)> above(::fdopendir(parent), &::closedir);
    if (!above) {
        ::close(parent);
        return removed;
    }
    while (const dirent* entry = ::readdir(above.get())) {
        const std::string_view name(entry->d_name);
        // These names carry the ".aside." infix. Such files are only removed here, never read:
        // mending uses just the names found inside the folder.
        const auto target = asideTarget(name);
        if (!target || !isOwnTarget(*target)) continue;
        struct stat status {};
        if (::fstatat(parent, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(status.st_mode)) continue;
        const auto changed = lastChanged(status);
        if (changed >= *started) continue;
        if (::unlinkat(parent, entry->d_name, 0) == 0) ++removed;
    }
    return removed;
}

}  // namespace skarbo::host
