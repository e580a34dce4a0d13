#pragma once
// Reading and vetting an AppImage: where it lies (never a link or reached
// through one, in a protected place, a Trash or inside a bundle, and never
// this program itself), and what its image says of the application. The
// image is only read, never run; one that cannot be read still gives an
// application, known by its file name.
#include <optional>
#include <string>
#include <vector>

#include "engine/bundle/bundle_reader.h"
#include "engine/records.h"
#include "host/appimage/appimage_contents.h"

namespace skarbo {

// The record of an AppImage from what its image says: name from Name=,
// else X-AppImage-Name, else the file name less its extension; version from
// X-AppImage-Version; the desktop-entry and metainfo ids, the program Exec=
// starts and StartupWMClass; a reverse-DNS id as the bundle identifier.
InstalledApp appImageApp(const std::string& path, const host::AppImageContents& contents, const FileStamp& stamp);

// A reverse-DNS id: a bundle identifier with at least two non-empty
// dot-separated parts ("org.example.Tool"; "tool" is a name, not an id).
bool isReverseDnsIdentifier(std::string_view s);

class AppImageReader {
public:
    // `ownProgram` is where this program lives (its bundle, or its AppImage
    // when it runs from one), standardized with every link resolved; no
    // application is taken from inside `refusedRoots`.
    AppImageReader(std::string ownProgram, const std::vector<std::string>& refusedRoots);

    // The application of the AppImage at `url`, an absolute path. Throws
    // UninstallError: invalidAppImage for a file without the AppImage
    // magic, protectedAppImage for one refused for where it lies.
    InstalledApp read(const std::string& url, const std::optional<FileStamp>& ownStamp,
                      LinkFreeFolders* linkFreeFolders = nullptr) const;

private:
    std::string ownProgram_;
    std::vector<std::string> foldedRefusedRoots_;
};

}  // namespace skarbo
