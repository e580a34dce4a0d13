#pragma once
// Where this user and this program live.
#include <string>

namespace skarbo::host {

// $HOME when set and absolute, else the password database's entry;
// standardized. Empty when neither gives an absolute path.
std::string homeFolder();

// The home folder with every symbolic link on its path resolved: where the
// home really lies, when $HOME names a link to it. Empty without a home.
std::string resolvedHomeFolder();

// The absolute `path` standardized and, when it lies under the home as
// $HOME names it, written under the resolved home instead. The home is the
// user's: a link that leads to it is read as the home itself. Links inside
// the home are left as they are.
std::string readingHome(const std::string& path);

// Why homeFolder() is empty, as the user reads it: "Cannot find the home
// folder: $HOME is not set and the user has no home in the password database".
std::string missingHomeFolderMessage();

// The enclosing ".app" folder of the running executable when there is one,
// else the executable's folder.
std::string ownBundleLocation();
// The same rule for a given absolute executable path: the nearest enclosing
// folder whose name ends in ".app" in any letter case, else its folder.
std::string bundleLocationOfExecutable(const std::string& executable);

// Whether the environment variable `name` is set and not empty. The window
// program's measuring aids (the start-up benchmark's marks) are turned on
// this way.
bool environmentFlag(const char* name);

// The freedesktop.org home trash: $XDG_DATA_HOME/Trash, or
// ~/.local/share/Trash when $XDG_DATA_HOME is unset or relative.
std::string homeTrashFolder(const std::string& home);

}  // namespace skarbo::host
