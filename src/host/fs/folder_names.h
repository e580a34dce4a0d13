#pragma once
// Telling of many paths, without a system call for each, that nothing is
// there: the folders they are in are listed once each, and a path whose
// folder is missing, or does not list its name, holds nothing. For one pass
// over many paths (the state of every item of a long History), where one
// status call per path would cost more than the rest of the work; not to be
// kept, as what it tells is the disk when each folder was listed.
//
// A folder is listed only once several paths in it were asked about, so
// that paths in folders of their own cost one listing at most for three
// status calls; a folder too large to list, or one that cannot be listed
// for any other reason than not being there, tells nothing. Not thread-safe:
// one per thread.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace skarbo::host {

class FolderNames {
public:
    // Whether something may be at `path`: false only when its folder is
    // missing (or not a folder), or was listed without its name; true for a
    // path that is not absolute and plain (no "." or "..", no empty or
    // trailing component), whose status only a status call tells.
    bool mayHold(std::string_view path);

    // How many paths in one folder are asked about before it is listed.
    static constexpr unsigned kListAfter = 3;
    // The most names one folder, and all of them together, are kept for.
    static constexpr std::size_t kMaxNamesPerFolder = std::size_t{1} << 16;
    static constexpr std::size_t kMaxNames = std::size_t{1} << 20;

private:
    // Looks up a std::string key by a std::string_view, with no copy.
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    using Names = std::unordered_set<std::string, Hash, std::equal_to<>>;

    struct Folder {
        enum class State { unlisted, listed, missing, unknown };
        State state = State::unlisted;
        unsigned asked = 0;
        Names names;
    };
    void list(const std::string& path, Folder& folder);

    std::unordered_map<std::string, Folder, Hash, std::equal_to<>> folders_;
    std::size_t names_ = 0;  // kept in all folders
};

}  // namespace skarbo::host
