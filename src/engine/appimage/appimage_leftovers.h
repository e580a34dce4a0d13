#pragma once
// What an AppImage leaves behind, found by exact location only: the
// entries its id, names and program give in the XDG base folders, the
// desktop entries that start its file, the files integration tools name
// after its file, and its portable-mode folders beside it; and the check of
// those items against the other applications that would find them too.
#include <span>
#include <string>
#include <vector>

#include "engine/appimage/system_applications.h"
#include "engine/records.h"
#include "engine/search/related_file_search.h"
#include "host/xdg/base_folders.h"

namespace skarbo {

// A folder of icon themes is theme/size/context/file deep; nothing deeper
// is looked at, and no more folders than this are listed.
inline constexpr int kIconFolderDepth = 4;
inline constexpr std::size_t kMaxIconFolders = 10000;

// Probes through `search`, in this order, every location of the AppImage
// `app` below `folders`: its reverse-DNS id in each base folder; the desktop
// entries of the menu and of autostart whose Exec= starts its file or whose
// TryExec= is its file; the menu entries, icons and MIME packages named
// "appimagekit_" + the MD5 of its file:// URI, and its thumbnails; the
// folders "<file>.home" and "<file>.config" beside it; then its names in
// each base folder and "<program>rc" among the settings. Before that it
// keeps the search out of the desktop's shared folders and this program's
// own settings and caches.
void searchAppImageLeftovers(const InstalledApp& app, const host::XdgBaseFolders& folders,
                             RelatedFileSearch& search);

// Names in `items` (a scan's items of the AppImage `app`, its file first)
// every other application that would find one by the same rules: the
// applications of the catalogue in `listed`, in that order (the AppImage
// itself among them is passed over), then the applications of the system
// and of Flatpak in `system`, which claim what their id, names, program
// and StartupWMClass give. Files made for this very AppImage are never
// shared. A scan reads `system` with readSystemApplications from
// host::systemApplicationFolders(folders.data), passing the AppImage's path
// as the entry to leave out; tests give folders of their own.
void checkAppImageSharing(const InstalledApp& app, std::vector<ReviewItem>& items,
                          const host::XdgBaseFolders& folders, std::span<const InstalledApp> listed,
                          std::span<const SystemApplication> system);

}  // namespace skarbo
