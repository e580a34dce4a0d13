#pragma once
// Changing a few bytes of a file in place, for a file kept up to date in
// small slots rather than rewritten whole, with a copy aside that lets a
// block torn by a power cut be mended (see copy_aside.h and mending.h).
#include <cstdint>
#include <string>
#include <string_view>

#include "host/error/result.h"
#include "host/fs/unique_fd.h"
#include "host/storage/atomic_write_seams.h"
#include "host/storage/open_folder.h"

namespace skarbo::host {

// The file the copies of a run's writes in place go to: one per run, kept
// beside the folder (in its parent, as a hidden file named after the
// target; see copy_aside.h) and linked into the folder only for the length
// of one write. It goes when the AsideFile is destroyed.
class AsideFile {
public:
    AsideFile();
    ~AsideFile();
    AsideFile(AsideFile&&) noexcept;
    AsideFile& operator=(AsideFile&&) noexcept;

private:
    void removeFile();

    friend Result<void> writeSlotsInPlace(const OpenFolder&, const std::string&, int, std::uint64_t, std::string_view,
                                          std::size_t, AsideFile&, bool, const AtomicWriteSeams&);
    UniqueFd parent_;
    std::string name_;
    UniqueFd file_;
};

// Writes `bytes` over as many bytes at `offset` of the file `name` in
// `folder`, open as `file`, whose size does not change. The bytes must lie
// within one block of kBlockSize (block_size.h), the unit a kill cannot
// tear, so that a killed process leaves the file valid; a write that would
// cross a block, or reach past the end of the file, fails with EINVAL.
//
// A power cut is another matter: the disk may keep part of a block. So the
// bytes are first written aside, with where they go, into `aside`, linked
// into the folder under a temporary name (not flushed: it is a best-effort
// copy, not a second journal); then written in place and flushed (data
// only: nothing about the file's name or size changed); then the copy's
// name in the folder is removed, without a flush of the folder. A copy that
// survives a crash is harmless, and when it reached the disk it lets
// removeStaleTemporaryFiles mend a block torn by a power cut.
//
// `flush` false leaves the flush of the write in place to a later one of the
// same file (a later write in place, or flushData), for a caller whose next
// durable step is that flush anyway.
//
// The seams' fault is asked at create, write, sync and close for the copy
// aside (sync without a flush), at rename before the write in place and at
// syncFolder before its flush. On failure a copy aside is kept when the
// write in place had begun. Messages read "Could not save the file “PATH”:
// REASON".
Result<void> writeInPlace(const OpenFolder& folder, const std::string& name, int file, std::uint64_t offset,
                          std::string_view bytes, AsideFile& aside, bool flush = true,
                          const AtomicWriteSeams& seams = {});

// The same for several neighbouring slots of `slotSize` bytes at once, one
// copy aside and one flush for all: `bytes` is a whole number of slots, and
// each slot must lie within one block (the write as a whole may cross
// blocks). A kill may then leave some of the slots written and the rest
// not, each of them whole, so the caller writes at once only changes that
// are each true on their own. writeInPlace is this with one slot.
Result<void> writeSlotsInPlace(const OpenFolder& folder, const std::string& name, int file, std::uint64_t offset,
                               std::string_view bytes, std::size_t slotSize, AsideFile& aside, bool flush = true,
                               const AtomicWriteSeams& seams = {});

// fdatasync of `file`, best effort; false when it failed.
bool flushData(int file);

}  // namespace skarbo::host
