#include "host/storage/write_in_place.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "host/fs/file_status.h"
#include "host/fs/io.h"
#include "host/storage/block_size.h"
#include "host/storage/copy_aside.h"
#include "host/storage/temporary_name.h"

namespace skarbo::host {

bool flushData(int file) { return ::fdatasync(file) == 0; }

AsideFile::AsideFile() = default;

AsideFile::AsideFile(AsideFile&& other) noexcept
    : parent_(std::move(other.parent_)), name_(std::exchange(other.name_, {})), file_(std::move(other.file_)) {}

AsideFile& AsideFile::operator=(AsideFile&& other) noexcept {
    if (this != &other) {
        // The copy file this one holds goes, as it would with this object.
        removeFile();
        parent_ = std::move(other.parent_);
        name_ = std::exchange(other.name_, {});
        file_ = std::move(other.file_);
    }
    return *this;
}

AsideFile::~AsideFile() { removeFile(); }

void AsideFile::removeFile() {
    if (parent_.valid() && !name_.empty()) ::unlinkat(parent_.get(), name_.c_str(), 0);
}

Result<void> writeInPlace(const OpenFolder& folder, const std::string& name, int file, std::uint64_t offset,
                          std::string_view bytes, AsideFile& aside, bool flush, const AtomicWriteSeams& seams) {
    return writeSlotsInPlace(folder, name, file, offset, bytes, bytes.size(), aside, flush, seams);
}

Result<void> writeSlotsInPlace(const OpenFolder& folder, const std::string& name, int file, std::uint64_t offset,
                               std::string_view bytes, std::size_t slotSize, AsideFile& aside, bool flush,
                               const AtomicWriteSeams& seams) {
    const std::string target = folder.path() + "/" + name;
    const auto fail = [&](int error) {
        return Error{ErrorCode::system, error, "Could not save the file " + quoted(target) + ": " + systemReason(error)};
    };
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) return fail(EINVAL);
    if (!bytes.empty()) {
        if (slotSize == 0 || bytes.size() % slotSize != 0) return fail(EINVAL);
        // Only a slot that lies within one block is whole after a kill.
        for (std::uint64_t slot = offset; slot < offset + bytes.size(); slot += slotSize)
            if (slot / kBlockSize != (slot + slotSize - 1) / kBlockSize) return fail(EINVAL);
    }
    const int dir = folder.descriptor();
    const auto status = openFileStatus(file);
    if (!status) return fail(status.error().systemError);
    if (offset + bytes.size() > static_cast<std::uint64_t>(status->size)) return fail(EINVAL);

    // The copy's own file is made once per run, beside the folder: making
    // and deleting a file for every change would cost more than the change,
    // and some file systems make each new file pay for the ones deleted
    // shortly before it.
    if (!aside.file_.valid()) {
        aside.parent_.reset(::openat(dir, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!aside.parent_.valid()) return fail(errno);
        for (int attempt = 0; attempt < 16 && !aside.file_.valid(); ++attempt) {
            aside.name_ = asideFileNameFor(name);
            aside.file_.reset(::openat(aside.parent_.get(), aside.name_.c_str(),
                                       O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC | O_NOFOLLOW, 0600));
            if (!aside.file_.valid() && errno != EEXIST) {
                const int error = errno;
                aside.name_.clear();
                return fail(error);
            }
        }
        if (!aside.file_.valid()) {
            aside.name_.clear();
            return fail(EEXIST);
        }
    }

    const std::string copy = encodeCopyAside(*status, offset, bytes);
    // The write step's seam stands in for the system call, so an EINTR it
    // injects is tried again as a real one is.
    const auto copied = writeFullWith(copy, [&](std::string_view rest, std::uint64_t done) -> ssize_t {
        if (const int error = injectedFault(seams, AtomicWriteStep::write)) {
            errno = error;
            return -1;
        }
        return ::pwrite(aside.file_.get(), rest.data(), rest.size(), static_cast<off_t>(done));
    });
    if (!copied) return fail(copied.error().systemError);
    if (::ftruncate(aside.file_.get(), static_cast<off_t>(copy.size())) != 0) return fail(errno);
    // The copy is not flushed: that would double the flushes of every
    // change for a mend that only a power cut in the middle of a block's
    // write needs. It reaches the disk with the file system's own writeback
    // when it lives long enough, which is all a mend can count on.
    if (const int error = injectedFault(seams, AtomicWriteStep::sync)) return fail(error);
    if (const int error = injectedFault(seams, AtomicWriteStep::close)) return fail(error);

    // While the write in place goes on, the copy is in the folder under a
    // temporary name, where the next save of any run finds it.
    std::string temporary;
    bool linked = false;
    int linkError = 0;
    for (int attempt = 0; attempt < 16 && !linked && linkError == 0; ++attempt) {
        temporary = temporaryNameFor(name);
        if (const int error = injectedFault(seams, AtomicWriteStep::create)) return fail(error);
        linked = ::linkat(aside.parent_.get(), aside.name_.c_str(), dir, temporary.c_str(), 0) == 0;
        if (!linked && errno != EEXIST) linkError = errno;
    }
    if (linkError != 0) {
        // A folder that takes no link from its parent (a mount of its own, a
        // file system without hard links) gets a copy of its own.
        UniqueFd own(::openat(dir, temporary.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC | O_NOFOLLOW, 0600));
        if (!own.valid()) return fail(errno);
        const auto ownCopy = writeFullAt(own.get(), copy, 0);
        const int closed = ::close(own.release());
        const int closeError = errno;
        if (!ownCopy || closed != 0) {
            ::unlinkat(dir, temporary.c_str(), 0);
            return fail(!ownCopy ? ownCopy.error().systemError : closeError);
        }
        linked = true;
    }
    if (!linked) return fail(EEXIST);

    // From here on the copy stays in the folder when anything fails.
    if (const int error = injectedFault(seams, AtomicWriteStep::rename)) {
        ::unlinkat(dir, temporary.c_str(), 0);
        return fail(error);
    }
    if (const auto written = writeFullAt(file, bytes, offset); !written) return fail(written.error().systemError);
    if (const int error = injectedFault(seams, AtomicWriteStep::syncFolder)) return fail(error);
    if (flush && ::fdatasync(file) != 0) return fail(errno);
    ::unlinkat(dir, temporary.c_str(), 0);
    return {};
}

}  // namespace skarbo::host
