// GIO first: its headers use the word `signals`, which Qt's make a macro.
#include "host/desktop/gio_functions.h"

#include "host/desktop/file_manager.h"

#include <QCoreApplication>
#include <QStringList>

namespace skarbo::desktop {

std::optional<FolderHandler> defaultFolderHandler() {
    const auto& loaded = host::gioFunctions();
    if (!loaded) return std::nullopt;
    const host::GioFunctions& gio = *loaded;
    GAppInfo* handler = gio.appInfoGetDefaultForType("inode/directory", FALSE);
    if (handler == nullptr) return std::nullopt;
    FolderHandler found;
    // G_IS_DESKTOP_APP_INFO and G_DESKTOP_APP_INFO, through the functions
    // loaded rather than GObject linked.
    if (gio.typeCheckInstanceIsA(reinterpret_cast<GTypeInstance*>(handler), gio.desktopAppInfoGetType())) {
        const char* categories = gio.desktopAppInfoGetCategories(reinterpret_cast<GDesktopAppInfo*>(handler));
        const QStringList listed = QString::fromUtf8(categories ? categories : "").split(u';', Qt::SkipEmptyParts);
        if (listed.contains(QStringLiteral("FileManager"))) {
            const char* name = gio.appInfoGetName(handler);
            found.fileManagerName = QString::fromUtf8(name ? name : "").trimmed();
        }
    }
    gio.objectUnref(handler);
    return found;
}

QString showInFileManagerLabel() {
#if defined(__APPLE__)
    return QCoreApplication::translate("FileManager", "Show in Finder");
#else
    const std::optional<FolderHandler> handler = defaultFolderHandler();
    // No handler and a handler left unnamed both end at the generic label.
    if (handler && !handler->fileManagerName.isEmpty())
        //: %1 is the file manager's own name, as its desktop entry gives it.
        return QCoreApplication::translate("FileManager", "Show in %1").arg(handler->fileManagerName);
    return QCoreApplication::translate("FileManager", "Show in Files");
#endif
}

}  // namespace skarbo::desktop
