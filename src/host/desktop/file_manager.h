#pragma once
// The desktop's file manager as the user knows it: whether there is one to
// open folders, and the name to put on the command that shows an item in it.
#include <QString>

#include <optional>

namespace skarbo::desktop {

// The default handler of folders (the desktop's choice for the type
// inode/directory, as GIO reads the mimeapps.list files and desktop
// entries). Its name is given only when its entry says it is a file manager
// (category FileManager): an editor that also opens folders is no file
// manager to name. Nothing when no application opens folders.
struct FolderHandler {
    QString fileManagerName;  // empty when the handler is not named
};
std::optional<FolderHandler> defaultFolderHandler();

// The command that shows an item in the file manager: "Show in Finder" on a
// macOS host; elsewhere "Show in NAME" with the default file manager's own
// name, or "Show in Files" when it has none we can tell.
QString showInFileManagerLabel();

}  // namespace skarbo::desktop
