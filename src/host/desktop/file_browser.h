#pragma once
// The desktop's file browser.
#include <string>

namespace skarbo::desktop {

// Asks the desktop's file manager to open a window on the item's folder with
// the item selected (org.freedesktop.FileManager1.ShowItems on the session
// bus); when no file manager answers, opens the parent folder with the
// desktop's default handler of folders instead. Returns false when neither
// could be asked: no file manager answers and no application opens folders.
// Nothing is read back from the file manager.
bool showInFileBrowser(const std::string& path);

}  // namespace skarbo::desktop
