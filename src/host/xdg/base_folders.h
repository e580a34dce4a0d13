#pragma once
// The folders the XDG base-directory rules give an application's files:
// the user's settings, data, caches and state, and the folders the system's
// and Flatpak's applications publish their desktop entries in.
#include <string>
#include <vector>

namespace skarbo::host {

struct XdgBaseFolders {
    std::string config;  // $XDG_CONFIG_HOME, else ~/.config
    std::string data;    // $XDG_DATA_HOME, else ~/.local/share
    std::string cache;   // $XDG_CACHE_HOME, else ~/.cache
    std::string state;   // $XDG_STATE_HOME, else ~/.local/state

    friend bool operator==(const XdgBaseFolders&, const XdgBaseFolders&) = default;
};

// The four folders for the absolute home folder `home`, each standardized.
// A variable that is unset, empty or relative is ignored: the rules count
// absolute values only, and a relative one would name a folder below
// whatever the working folder happens to be.
XdgBaseFolders xdgBaseFolders(const std::string& home);

// The folders of desktop entries installed for the whole system or through
// Flatpak, in this order: "applications" in each absolute folder of
// $XDG_DATA_DIRS ("/usr/local/share:/usr/share" when it is unset or gives
// no absolute folder), then Flatpak's exports for the user (below
// `userData`, the user's $XDG_DATA_HOME, where Flatpak keeps its user
// installation) and for the system. Repeated folders are given once.
std::vector<std::string> systemApplicationFolders(const std::string& userData);

}  // namespace skarbo::host
