#pragma once
// A desktop entry's keys that tell which application it is and which
// program it starts, read with GLib's key-file parser (the desktop-entry
// syntax with its escapes and localized keys), from the "Desktop Entry"
// group only.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/error/result.h"

namespace skarbo::host {

struct DesktopEntry {
    std::optional<std::string> name;              // Name= in the user's locale
    std::optional<std::string> untranslatedName;  // Name= itself
    std::optional<std::string> exec;              // Exec=, its string escapes undone
    std::optional<std::string> tryExec;
    std::optional<std::string> startupWMClass;

    friend bool operator==(const DesktopEntry&, const DesktopEntry&) = default;
};

// Desktop entries are a few kilobytes; a larger file is not read whole.
inline constexpr std::size_t kDesktopEntryReadCap = std::size_t{1} << 20;

// The keys of the desktop entry `text`; `path` names it in messages. Fails
// when the text is not a key file or has no "Desktop Entry" group; a key
// that is missing or not valid text is left empty.
Result<DesktopEntry> parseDesktopEntry(std::string_view text, const std::string& path);

// The desktop entry in the regular file `path`, opened without following a
// final symbolic link and read up to kDesktopEntryReadCap bytes.
Result<DesktopEntry> readDesktopEntry(const std::string& path);

// The words of an Exec= value as a launcher splits it: quoted arguments
// joined, their escapes undone, and "%%" read as the "%" it stands for.
// Field codes ("%U", "%f") stay words of their own. Nothing when the value
// cannot be split (an unterminated quote) or holds no word.
std::optional<std::vector<std::string>> splitExec(std::string_view exec);

// The program that the words of an Exec= value start: the first word, or
// for `env NAME=VALUE… PROGRAM` the program after the assignments. Nothing
// when env is given an option, whose arguments cannot be told apart from
// the program without knowing every option.
std::optional<std::string> execProgram(const std::vector<std::string>& words);

}  // namespace skarbo::host
