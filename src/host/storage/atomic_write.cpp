#include "host/storage/atomic_write.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "host/fs/io.h"
#include "host/storage/temporary_name.h"

namespace skarbo::host {

namespace {

bool isSingleComponent(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

// The write itself; `kept` asks for the new file back, open, and `locked`
// for its lock taken before it gets its name.
Result<UniqueFd> replace(const OpenFolder& folder, const std::string& name, std::string_view bytes, bool kept,
                         const AtomicWriteSeams& seams, bool locked = false) {
    const std::string target = folder.path() + "/" + name;
    const auto fail = [&](int error) {
        return Error{ErrorCode::system, error, "Could not save the file " + quoted(target) + ": " + systemReason(error)};
    };
    if (!isSingleComponent(name)) return fail(EINVAL);
    const int dir = folder.descriptor();

    std::string temporary;
    UniqueFd file;
    for (int attempt = 0; attempt < 16 && !file.valid(); ++attempt) {
        temporary = temporaryNameFor(name);
        if (const int error = injectedFault(seams, AtomicWriteStep::create)) return fail(error);
        file.reset(::openat(dir, temporary.c_str(), O_CREAT | O_EXCL | (kept ? O_RDWR : O_WRONLY) | O_CLOEXEC | O_NOFOLLOW,
                            0600));
        if (!file.valid() && errno != EEXIST) return fail(errno);
    }
    if (!file.valid()) return fail(EEXIST);
    // Nobody else can have opened a file this new; taken now, the lock is
    // there from the moment the name is.
    if (locked && ::flock(file.get(), LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        file.reset();
        ::unlinkat(dir, temporary.c_str(), 0);
        return fail(error);
    }

    // From here on a failure must not leave the temporary file behind.
    const auto failAndRemove = [&](int error) {
        file.reset();
        ::unlinkat(dir, temporary.c_str(), 0);
        return fail(error);
    };

    // The write step's seam stands in for the system call, so an EINTR it
    // injects is tried again as a real one is.
    const auto written = writeFullWith(bytes, [&](std::string_view rest, std::uint64_t) -> ssize_t {
        if (const int error = injectedFault(seams, AtomicWriteStep::write)) {
            errno = error;
            return -1;
        }
        return ::write(file.get(), rest.data(), rest.size());
    });
    if (!written) return failAndRemove(written.error().systemError);
    if (const int error = injectedFault(seams, AtomicWriteStep::sync)) return failAndRemove(error);
    if (::fsync(file.get()) != 0) return failAndRemove(errno);
    if (const int error = injectedFault(seams, AtomicWriteStep::close)) return failAndRemove(error);
    // close can report a deferred write error (network file systems do); a
    // file kept open reports it at its own later flushes.
    if (!kept && ::close(file.release()) != 0) return failAndRemove(errno);
    if (const int error = injectedFault(seams, AtomicWriteStep::rename)) return failAndRemove(error);
    if (::renameat(dir, temporary.c_str(), dir, name.c_str()) != 0) return failAndRemove(errno);
    // The new name is only durable once the folder itself is on the disk.
    if (const int error = injectedFault(seams, AtomicWriteStep::syncFolder)) return fail(error);
    if (::fsync(dir) != 0) return fail(errno);
    return file;
}

}  // namespace

Result<void> writeFileAtomically(const std::string& folder, const std::string& name, std::string_view bytes,
                                 const AtomicWriteSeams& seams) {
    UniqueFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.valid()) {
        const int error = errno;
        return Error{ErrorCode::system, error,
                     "Could not save the file " + quoted(folder + "/" + name) + ": " + systemReason(error)};
    }
    return writeFileAtomically(OpenFolder(std::move(dir), folder), name, bytes, seams);
}

Result<void> writeFileAtomically(const OpenFolder& folder, const std::string& name, std::string_view bytes,
                                 const AtomicWriteSeams& seams) {
    auto written = replace(folder, name, bytes, false, seams);
    if (!written) return std::move(written).error();
    return {};
}

Result<UniqueFd> writeFileAtomicallyKeptOpen(const OpenFolder& folder, const std::string& name,
                                             std::string_view bytes, const AtomicWriteSeams& seams) {
    return replace(folder, name, bytes, true, seams);
}

}  // namespace skarbo::host

namespace skarbo::host {

Result<UniqueFd> writeFileAtomicallyLocked(const OpenFolder& folder, const std::string& name, std::string_view bytes,
                                           const AtomicWriteSeams& seams) {
    return replace(folder, name, bytes, true, seams, true);
}

}  // namespace skarbo::host
