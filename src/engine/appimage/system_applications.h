#pragma once
// The applications installed for the whole system or through Flatpak, known
// from the desktop entries they publish. They are not in the catalogue, yet
// their settings and data live in the same base folders as an AppImage's:
// what their names would reach may be theirs.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/records.h"

namespace skarbo {

struct SystemApplication {
    // Its desktop entry's Name and path.
    AppReference reference;
    // The desktop entry's id: its file name less ".desktop".
    std::string id;
    // Name= in the user's locale and untranslated, the program Exec= starts,
    // StartupWMClass; each that the entry gives.
    std::vector<std::string> names;
    std::optional<std::string> programName;

    friend bool operator==(const SystemApplication&, const SystemApplication&) = default;
};

// A folder of desktop entries holds a few hundred; more are not read.
inline constexpr std::size_t kMaxEntriesPerFolder = 20000;

// The applications of the desktop entries directly in `folders` (each a
// folder of desktop entries), folder by folder, each folder's entries in
// name order. An entry that cannot be read, is a link, or starts the file
// `except` (the AppImage being scanned, installed for the system) is left
// out.
std::vector<SystemApplication> readSystemApplications(const std::vector<std::string>& folders,
                                                      const std::string& except);

// The program an entry's Exec= value starts, as the entry writes it (a
// path, for an AppImage); nothing when the value cannot be split.
std::optional<std::string> execProgramPath(const std::optional<std::string>& exec);

}  // namespace skarbo
