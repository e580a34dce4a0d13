#include "host/atomic_file.h"

#include "host/random.h"
#include "host/unique_fd.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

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

void createFolders(const std::string& path, unsigned mode) {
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
}

void writeFileAtomically(const std::string& folder, const std::string& name, std::string_view bytes,
                         const AtomicWriteFault& fault) {
    const std::string target = folder + "/" + name;
    const auto fail = [&](int error) { throw FileError("Could not save the file " + quoted(target) + ": " + reason(error), error); };
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) fail(EINVAL);

    // A readable descriptor: fsync of the folder needs one, O_PATH will not do.
    UniqueFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.valid()) fail(errno);

    // Hidden, so a listing that skips hidden files never takes a stale one
    // (left by a crash) for an entry; random, so two writers never share one.
    std::string temporary;
    UniqueFd file;
    for (int attempt = 0; attempt < 16 && !file.valid(); ++attempt) {
        temporary = "." + name + "." + hexSuffix() + ".tmp";
        if (const int error = injected(fault, AtomicWriteStep::create)) fail(error);
        file.reset(::openat(dir.get(), temporary.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC | O_NOFOLLOW, 0600));
        if (!file.valid() && errno != EEXIST) fail(errno);
    }
    if (!file.valid()) fail(EEXIST);

    // From here on a failure must not leave the temporary file behind.
    const auto failAndRemove = [&](int error) {
        file.reset();
        ::unlinkat(dir.get(), temporary.c_str(), 0);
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
    // close can report a deferred write error (network file systems do).
    if (::close(file.release()) != 0) failAndRemove(errno);
    if (const int error = injected(fault, AtomicWriteStep::rename)) failAndRemove(error);
    if (::renameat(dir.get(), temporary.c_str(), dir.get(), name.c_str()) != 0) failAndRemove(errno);
    // The new name is only durable once the folder itself is on the disk.
    if (const int error = injected(fault, AtomicWriteStep::syncFolder)) fail(error);
    if (::fsync(dir.get()) != 0) fail(errno);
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
