#pragma once
// Deep enumeration of a folder for size measurement: every descendant,
// hidden ones and package contents included, symbolic links listed but never
// followed. Built on openat/fstatat so no path is ever re-resolved.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "host/error/result.h"

namespace skarbo::host {

struct WalkEntry {
    bool propertiesRead = false;
    bool isFolder = false;
    bool isSymlink = false;
    std::optional<std::int64_t> size;  // logical size of a non-folder, non-link entry
    // The object of a non-folder, non-link entry (st_dev, st_ino), when its
    // size was read.
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
};

enum class WalkStep { next, stop };

// What a walk reports to its caller.
struct WalkVisitor {
    // Called for every descendant in pre-order; return stop to end the walk.
    std::function<WalkStep(const WalkEntry&)> onEntry;
    // Called when an entry's folder cannot be opened or read; the walk goes on.
    std::function<void()> onError;
};

// Called with each subfolder's path before it is opened; a nonzero errno
// makes that open fail with it.
using OpenFault = std::function<int(const std::string& path)>;

// For tests only: root can read everything, so permissions cannot make a
// folder unreadable.
struct TreeWalkSeams {
    OpenFault openFault;
};

// Walks one tree after another with the same record buffers (one per depth
// level), so measuring many items of a scan costs the buffers of the deepest
// one, not of every one. Holds no descriptor between walks.
class TreeWalker {
public:
    TreeWalker();
    ~TreeWalker();
    TreeWalker(TreeWalker&&) noexcept;
    TreeWalker& operator=(TreeWalker&&) noexcept;

    // Fails, with the errno of the open, when the root folder itself cannot
    // be opened; what cannot be read below it goes to the visitor's onError.
    Result<void> walk(const std::string& root, const WalkVisitor& visitor, const TreeWalkSeams& seams = {});

    // How many record buffers this walker has allocated over its life.
    std::uint64_t buffersAllocated() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// One walk with a walker of its own.
Result<void> walkTree(const std::string& root, const WalkVisitor& visitor, const TreeWalkSeams& seams = {});

}  // namespace skarbo::host
