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

// Every value with the key file's own escapes undone; a key that is
// missing, empty or not valid text is left out.
struct DesktopEntry {
    // Name= in the user's locale (the best of LANGUAGE, LC_ALL, LC_MESSAGES
    // and LANG that the entry has), else the untranslated one.
    std::optional<std::string> name;
    std::optional<std::string> untranslatedName;  // Name= itself
    std::optional<std::string> exec;              // Exec=; its own quoting is splitExec's to undo
    std::optional<std::string> tryExec;
    std::optional<std::string> startupWMClass;
    std::optional<std::string> icon;
    std::optional<std::string> appImageName;     // X-AppImage-Name=
    std::optional<std::string> appImageVersion;  // X-AppImage-Version=

    friend bool operator==(const DesktopEntry&, const DesktopEntry&) = default;
};

// Desktop entries are a few kilobytes; a larger file is not read whole.
inline constexpr std::size_t kDesktopEntryReadCap = std::size_t{1} << 20;

// The keys of the desktop entry `text`; `path` names it in messages. Fails
// when the text is not a key file or has no "Desktop Entry" group.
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
// for `env [OPTION…] [NAME=VALUE…] [--] PROGRAM` the program after env's
// options (-u, -C and their long forms take the next word as their value)
// and assignments. Nothing when there is none, or when env splits a string
// of its own (-S), where the program cannot be told.
std::optional<std::string> execProgram(const std::vector<std::string>& words);

// The base name of the program the Exec= value `exec` starts; nothing when
// it cannot be told, or is empty, a field code, "." or "..".
std::optional<std::string> execProgramName(std::string_view exec);

}  // namespace skarbo::host
