#include "host/fs/io.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>

namespace skarbo::host {

namespace {

Error systemError(int error, std::string message) { return Error{ErrorCode::system, error, std::move(message)}; }

Error readError(const std::string& path, int error) {
    return systemError(error, "Could not read the file " + quoted(path) + ": " + systemReason(error));
}

Error ioError(int error) { return systemError(error, systemReason(error)); }

// The flags every whole-file read opens with. O_NONBLOCK: opening a FIFO
// for reading would otherwise wait for a writer; the type check turns it away.
constexpr int kReadFlags = O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;

// Whether a component of `path` is "." or "..", which the walk refuses and
// openat2 would take.
bool hasDotComponent(std::string_view path) {
    for (std::size_t start = 0; start <= path.size();) {
        auto end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view component = path.substr(start, end - start);
        if (component == "." || component == "..") return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

Result<std::size_t> readFull(int file, void* out, std::size_t length) {
    auto* cursor = static_cast<unsigned char*>(out);
    std::size_t done = 0;
    while (done < length) {
        const ssize_t n = retryingInterrupted([&] { return ::read(file, cursor + done, length - done); });
        if (n < 0) return ioError(errno);
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

Result<std::size_t> readFullAt(int file, void* out, std::size_t length, std::uint64_t offset) {
    auto* cursor = static_cast<unsigned char*>(out);
    std::size_t done = 0;
    while (done < length) {
        const ssize_t n = retryingInterrupted(
            [&] { return ::pread(file, cursor + done, length - done, static_cast<off_t>(offset + done)); });
        if (n < 0) return ioError(errno);
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

Result<void> writeFull(int file, std::string_view bytes) {
    return writeFullWith(bytes, [&](std::string_view rest, std::uint64_t) { return ::write(file, rest.data(), rest.size()); });
}

Result<void> writeFullAt(int file, std::string_view bytes, std::uint64_t offset) {
    return writeFullWith(bytes, [&](std::string_view rest, std::uint64_t done) {
        return ::pwrite(file, rest.data(), rest.size(), static_cast<off_t>(offset + done));
    });
}

Result<std::string> readWholeOpenFile(int file, const std::string& path, std::size_t cap) {
    struct stat status {};
    if (::fstat(file, &status) != 0) return readError(path, errno);
    if (!S_ISREG(status.st_mode))
        return Error{ErrorCode::unexpectedKind, 0, "Could not read the file " + quoted(path) + ": It is not a regular file."};
    if (status.st_size < 0 || static_cast<std::uint64_t>(status.st_size) > cap) return readError(path, EFBIG);

    // The size is only a hint: the file may change while it is read, so the
    // cap is enforced on what is actually read.
    std::string bytes(static_cast<std::size_t>(status.st_size) + 1, '\0');
    std::size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (bytes.size() > cap) return readError(path, EFBIG);
            bytes.resize(std::min(cap + 1, bytes.size() * 2));
        }
        const auto n = readFull(file, bytes.data() + filled, bytes.size() - filled);
        if (!n) return readError(path, n.error().systemError);
        filled += *n;
        if (filled < bytes.size()) break;  // the end of the file
    }
    bytes.resize(filled);
    return bytes;
}

Result<std::string> readWholeFile(const std::string& path, std::size_t cap) {
    const UniqueFd file(::open(path.c_str(), kReadFlags));
    if (!file.valid()) return readError(path, errno);
    return readWholeOpenFile(file.get(), path, cap);
}

Result<std::string> readWholeFileAt(int folder, const std::string& name, const std::string& path, std::size_t cap) {
    const UniqueFd file(::openat(folder, name.c_str(), kReadFlags));
    if (!file.valid()) return readError(path, errno);
    return readWholeOpenFile(file.get(), path, cap);
}

Result<UniqueFd> openWithoutLinks(const std::string& folder) {
    const auto fail = [&](int error) {
        return systemError(error, "The folder " + quoted(folder) + " could not be opened: " + systemReason(error));
    };
    // The kernel refuses every link on the way in one call; each step of
    // the walk below costs an open and a close, and a put back makes a few
    // such walks per item. The walk stays for what openat2 cannot do (an
    // older kernel, a sandbox that forbids it) and for any refusal, so the
    // error is the walk's own, as it always was.
    if (folder.starts_with('/') && !hasDotComponent(folder)) {
        open_how how{};
        how.flags = O_PATH | O_DIRECTORY | O_CLOEXEC;
        how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
        const long opened = ::syscall(SYS_openat2, AT_FDCWD, folder.c_str(), &how, sizeof how);
        if (opened >= 0) return UniqueFd(static_cast<int>(opened));
    }
    UniqueFd current(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!current.valid()) return fail(errno);
    for (std::size_t start = 1; start < folder.size();) {
        auto end = folder.find('/', start);
        if (end == std::string::npos) end = folder.size();
        const std::string component = folder.substr(start, end - start);
        start = end + 1;
        if (component.empty()) continue;
        if (component == "." || component == "..") return fail(EINVAL);
        const int next = ::openat(current.get(), component.c_str(), O_PATH | O_NOFOLLOW | O_DIRECTORY | O_CLOEXEC);
        if (next < 0) return fail(errno);
        current.reset(next);
    }
    return current;
}

}  // namespace skarbo::host
