#pragma once
// Deep enumeration of a folder for size measurement: every descendant,
// hidden ones and package contents included, symbolic links listed but never
// followed. Built on openat/fstatat so no path is ever re-resolved.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace skarbo::host {

struct WalkEntry {
    bool propertiesRead = false;
    bool isFolder = false;
    bool isSymlink = false;
    std::optional<std::int64_t> size;  // logical size of a non-folder, non-link entry
};

enum class WalkStep { next, stop };

struct WalkHooks {
    // Called for every descendant in pre-order; return stop to end the walk.
    std::function<WalkStep(const WalkEntry&)> entry;
    // Called when an entry's folder cannot be opened or read; the walk goes on.
    std::function<void()> error;
};

// Fault seam for tests (root can read everything, so permissions cannot make a
// folder unreadable): when set, called with each subfolder's path before it is
// opened; returning a nonzero errno makes that open fail with it.
using OpenFault = std::function<int(const std::string& path)>;

// Walks one tree after another with the same record buffers (one per depth
// level), so measuring many items of a scan costs the buffers of the deepest
// one, not of every one. Holds no descriptor between walks.
class TreeWalker {
public:
    TreeWalker();
    ~TreeWalker();
    TreeWalker(TreeWalker&&) noexcept;
    TreeWalker& operator=(TreeWalker&&) noexcept;

    // Returns false when the root folder itself cannot be opened.
    bool walk(const std::string& root, const WalkHooks& hooks, const OpenFault& fault = {});

    // How many record buffers this walker has allocated over its life.
    std::uint64_t buffersAllocated() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// One walk with a walker of its own.
bool walkTree(const std::string& root, const WalkHooks& hooks, const OpenFault& fault = {});

}  // namespace skarbo::host
