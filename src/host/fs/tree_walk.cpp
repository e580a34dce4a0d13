#include "host/fs/tree_walk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

#include "host/fs/directory_records.h"

namespace skarbo::host {

namespace {

// Directory records are read straight into a per-depth buffer with
// getdents64: the walk keeps its own descriptor for openat/fstatat (a DIR
// stream would hide it) and reuses the buffers, from one entry to the next
// and from one walk to the next, so examining an entry costs no allocation.
constexpr std::size_t kChunk = 16 * 1024;

// Bytes the kernel writes into; left uninitialised, so a small folder touches
// only the pages its records fill.
struct RecordBuffer {
    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;

    char* data() const { return bytes.get(); }

    // Makes room for `wanted` bytes, keeping the first `keep`. True when
    // that took an allocation.
    bool reserve(std::size_t wanted, std::size_t keep) {
        if (size >= wanted) return false;
        const std::size_t grown = std::max(wanted, size * 2);
        std::unique_ptr<char[]> larger(new char[grown]);
        if (keep > 0) std::memcpy(larger.get(), bytes.get(), keep);
        bytes = std::move(larger);
        size = grown;
        return true;
    }

    void release() {
        bytes.reset();
        size = 0;
    }
};

// Descriptors held open at once along the current branch. Deeper trees close
// the shallowest folders (after reading the rest of their records) and reopen
// them from their parent when the walk climbs back.
constexpr std::size_t kMaxOpenFolders = 64;

constexpr int kOpenFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

struct Frame {
    int fd = -1;
    std::string name;  // the folder's name in its parent; unused for the root
    RecordBuffer records;
    std::size_t pos = 0;
    std::size_t end = 0;
    bool atEnd = false;
    // Identity taken when the descriptor is closed early, checked on reopening
    // so a folder swapped in the meantime is never walked in its place.
    bool identityKnown = false;
    dev_t device = 0;
    ino_t inode = 0;
    std::size_t pathLength = 0;  // length of the fault path text up to this folder
};

}  // namespace

class TreeWalker::State {
public:
    State() = default;
    ~State() { closeAll(); }

    State(const State&) = delete;
    State& operator=(const State&) = delete;

    Result<void> run(const std::string& root, const WalkVisitor& visitor, const TreeWalkSeams& seams) {
        const int fd = ::open(root.c_str(), kOpenFlags);
        if (fd < 0) {
            const int error = errno;
            return Error{ErrorCode::system, error, "The folder " + quoted(root) + " could not be opened: " + systemReason(error)};
        }
        visitor_ = &visitor;
        fault_ = seams.openFault ? &seams.openFault : nullptr;
        depth_ = 0;
        openCount_ = 0;
        firstMaybeOpen_ = 1;
        path_.clear();
        if (fault_) {
            path_ = root;
            while (path_.size() > 1 && path_.back() == '/') path_.pop_back();
        }
        push(fd, {});

        while (depth_ > 0) {
            const std::size_t top = depth_ - 1;
            if (frames_[top].fd < 0 && !reopen(top)) {
                reportError();
                pop();
                continue;
            }
            const char* name = nullptr;
            unsigned char type = DT_UNKNOWN;
            if (!nextRecord(frames_[top], name, type)) {
                pop();
                continue;
            }
            WalkEntry entry = examine(frames_[top].fd, name, type);
            if (visitor_->onEntry && visitor_->onEntry(entry) == WalkStep::stop) break;
            if (entry.isFolder) descend(top, name);
        }
        // A walk that was stopped leaves its branch open: no descriptor
        // outlives the walk.
        closeAll();
        visitor_ = nullptr;
        fault_ = nullptr;
        return {};
    }

    std::uint64_t buffersAllocated = 0;

private:
    void closeAll() {
        while (depth_ > 0) pop();
    }

    void reportError() {
        if (visitor_->onError) visitor_->onError();
    }

    static WalkEntry examine(int folderFd, const char* name, unsigned char type) {
        WalkEntry entry;
        // The record's type is enough for folders and links, which need no
        // size; everything else is examined for its size (and its type when
        // the file system does not report one).
        if (type == DT_DIR) {
            entry.propertiesRead = true;
            entry.isFolder = true;
            return entry;
        }
        if (type == DT_LNK) {
            entry.propertiesRead = true;
            entry.isSymlink = true;
            return entry;
        }
        struct stat st {};
        if (::fstatat(folderFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return entry;
        entry.propertiesRead = true;
        entry.isFolder = S_ISDIR(st.st_mode);
        entry.isSymlink = S_ISLNK(st.st_mode);
        if (!entry.isFolder && !entry.isSymlink) {
            entry.size = static_cast<std::int64_t>(st.st_size);
            entry.device = st.st_dev;
            entry.inode = st.st_ino;
        }
        return entry;
    }

    // The next record of the folder other than "." and "..", reading more
    // when the buffer is used up. False at the end or on a read error.
    bool nextRecord(Frame& frame, const char*& name, unsigned char& type) {
        for (;;) {
            if (frame.pos >= frame.end) {
                if (frame.atEnd || !fill(frame, 0)) return false;
                continue;
            }
            const auto record = directoryRecordAt(frame.records.data(), frame.pos, frame.end);
            if (!record) {
                // A record that does not fit its buffer: stop reading this folder.
                frame.atEnd = true;
                frame.pos = frame.end;
                reportError();
                return false;
            }
            frame.pos += record->length;
            if (isDotOrDotDot(record->name)) continue;
            name = record->name;
            type = record->type;
            return true;
        }
    }

    // Reads records into the frame's buffer after `keep` bytes already there.
    // False when nothing more was read.
    bool fill(Frame& frame, std::size_t keep) {
        if (frame.records.reserve(keep + kChunk, keep)) ++buffersAllocated;
        const ssize_t n = ::getdents64(frame.fd, frame.records.data() + keep, frame.records.size - keep);
        frame.pos = 0;
        if (n <= 0) {
            if (n < 0) reportError();
            frame.atEnd = true;
            frame.end = keep;
            return false;
        }
        frame.end = keep + static_cast<std::size_t>(n);
        return true;
    }

    void descend(std::size_t parent, const char* name) {
        if (fault_) {
            path_.resize(frames_[parent].pathLength);
            if (path_.empty() || path_.back() != '/') path_ += '/';
            path_ += name;
            if ((*fault_)(path_) != 0) {
                reportError();
                return;
            }
        }
        const int fd = ::openat(frames_[parent].fd, name, kOpenFlags);
        if (fd < 0) {
            reportError();
            return;
        }
        push(fd, name);
        keepDescriptorsCapped();
    }

    void push(int fd, const char* name) {
        if (depth_ == frames_.size()) frames_.emplace_back();
        Frame& frame = frames_[depth_];
        frame.fd = fd;
        if (name != nullptr)
            frame.name.assign(name);
        else
            frame.name.clear();
        frame.pos = frame.end = 0;
        frame.atEnd = false;
        frame.identityKnown = false;
        frame.pathLength = path_.size();
        firstMaybeOpen_ = std::min(firstMaybeOpen_, std::max<std::size_t>(depth_, 1));
        ++depth_;
        ++openCount_;
    }

    void pop() {
        Frame& frame = frames_[depth_ - 1];
        if (frame.fd >= 0) {
            ::close(frame.fd);
            frame.fd = -1;
            --openCount_;
        }
        // A folder read whole before an early close may have grown its
        // buffer; do not keep that memory for the next folder at this depth.
        if (frame.records.size > 4 * kChunk) frame.records.release();
        --depth_;
    }

    // Closes the shallowest open folders below the root until the cap holds.
    // Their remaining records are read first, so only their descriptor is lost.
    void keepDescriptorsCapped() {
        while (openCount_ > kMaxOpenFolders) {
            std::size_t i = firstMaybeOpen_;
            while (i + 1 < depth_ && frames_[i].fd < 0) ++i;
            if (i + 1 >= depth_) return;  // only the root and the current folder remain
            Frame& frame = frames_[i];
            if (!frame.atEnd) {
                const std::size_t unread = frame.end - frame.pos;
                if (unread > 0) std::memmove(frame.records.data(), frame.records.data() + frame.pos, unread);
                frame.pos = 0;
                frame.end = unread;
                while (fill(frame, frame.end)) {
                }
            }
            struct stat st {};
            frame.identityKnown = ::fstat(frame.fd, &st) == 0;
            frame.device = st.st_dev;
            frame.inode = st.st_ino;
            ::close(frame.fd);
            frame.fd = -1;
            --openCount_;
            firstMaybeOpen_ = i + 1;
        }
    }

    // Reopens a folder closed by the cap, one name at a time from its nearest
    // open ancestor, refusing links and anything that is not the folder seen
    // before.
    bool reopen(std::size_t index) {
        std::size_t open = index;
        while (frames_[open].fd < 0) --open;  // the root always stays open
        for (std::size_t i = open + 1; i <= index; ++i) {
            Frame& frame = frames_[i];
            const int fd = ::openat(frames_[i - 1].fd, frame.name.c_str(), kOpenFlags);
            if (fd < 0) return false;
            struct stat st {};
            if (!frame.identityKnown || ::fstat(fd, &st) != 0 || st.st_dev != frame.device ||
                st.st_ino != frame.inode) {
                ::close(fd);
                return false;
            }
            frame.fd = fd;
            ++openCount_;
            firstMaybeOpen_ = std::min(firstMaybeOpen_, i);
        }
        keepDescriptorsCapped();
        return true;
    }

    const WalkVisitor* visitor_ = nullptr;
    const OpenFault* fault_ = nullptr;  // null when no fault seam is set
    std::vector<Frame> frames_;
    std::size_t depth_ = 0;
    std::size_t openCount_ = 0;
    // Every frame in [1, firstMaybeOpen_) has its descriptor closed.
    std::size_t firstMaybeOpen_ = 1;
    std::string path_;  // kept only when a fault seam is set
};

TreeWalker::TreeWalker() : state_(std::make_unique<State>()) {}
TreeWalker::~TreeWalker() = default;
TreeWalker::TreeWalker(TreeWalker&&) noexcept = default;
TreeWalker& TreeWalker::operator=(TreeWalker&&) noexcept = default;

Result<void> TreeWalker::walk(const std::string& root, const WalkVisitor& visitor, const TreeWalkSeams& seams) {
    if (!state_) state_ = std::make_unique<State>();
    return state_->run(root, visitor, seams);
}

std::uint64_t TreeWalker::buffersAllocated() const { return state_ ? state_->buffersAllocated : 0; }

Result<void> walkTree(const std::string& root, const WalkVisitor& visitor, const TreeWalkSeams& seams) {
    TreeWalker walker;
    return walker.walk(root, visitor, seams);
}

}  // namespace skarbo::host
