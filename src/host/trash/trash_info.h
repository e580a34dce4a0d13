#pragma once
// The information files of the Trash: "info/NAME.trashinfo" beside
// "files/NAME", telling where the item came from and when it was trashed,
// in the freedesktop.org Trash format 1.0.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace skarbo::host {

inline constexpr std::string_view kTrashInfoSuffix = ".trashinfo";

// Percent-encoding of RFC 2396 for the Path= line: letters, digits, the
// unreserved marks and "/" stay as they are; every other byte, non-ASCII
// bytes of UTF-8 names included, becomes "%XX".
std::string percentEncoded(std::string_view path);
std::string percentDecoded(std::string_view text);

// The whole information file for an item whose Path= line is `pathLine`
// (percent-encoded), trashed now: the deletion date is local time to the
// second, without a zone.
std::string trashInfoContents(std::string_view pathLine);

// The name of the `n`th try for an item called `name`: the name itself, then
// "name 2.ext", "name 3.ext", ... The stem is shortened when the result would
// not leave room for the information file's ".trashinfo" within `maxBytes`
// (the longest name the file system takes), never inside a UTF-8 sequence.
std::string trashedName(const std::string& name, unsigned n, std::size_t maxBytes);

// What an information file says: the item's path as recorded (decoded:
// absolute for the home Trash, relative to the top folder for the Trash of
// another file system) and its deletion date as written. Empty fields when
// the file lacks the line.
struct TrashInfo {
    std::string path;
    std::string deletionDate;
};

// The information file `name` of the folder open as `infoFolder`; nothing
// when it cannot be read, is larger than an information file can be, or is
// not one. `shown` names it in errors.
std::optional<TrashInfo> readTrashInfoAt(int infoFolder, const std::string& name);
std::optional<TrashInfo> readTrashInfo(const std::string& infoPath);

// Whether the recorded path `recorded` names `originalPath`: equal when
// absolute, else the path below the top folder `topFolder` of the Trash
// (absent: any top folder).
bool recordsPath(const std::string& recorded, const std::string& originalPath,
                 const std::optional<std::string>& topFolder = std::nullopt);

// Removes an information file that a pinned move reserved and never used:
// only when `infoPath` is a ".trashinfo" file in an "info" folder, the
// matching entry of the "files" folder beside it does not exist, something is
// still at `originalPath`, and the file is empty (cut short while it was
// being written) or records `originalPath`. True when it was removed; any
// doubt leaves it, as the file may be all that tells where an item came from.
bool removeUnusedTrashInfo(const std::string& infoPath, const std::string& originalPath);

}  // namespace skarbo::host
