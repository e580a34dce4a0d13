// GIO first: its headers use the word `signals`, which Qt's make a macro.
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

#include "host/desktop/file_manager.h"

#include <QCoreApplication>
#include <QStringList>

namespace skarbo::desktop {

std::optional<FolderHandler> defaultFolderHandler() {
    // FALSE also accepts a handler that takes only paths and not URIs. The reference returned is
    // ours to release.
    GAppInfo* handler = g_app_info_get_default_for_type("inode/directory", FALSE);
    if (handler == nullptr) return std::nullopt;
    FolderHandler found;
    if (G_IS_DESKTOP_APP_INFO(handler)) {
        const char* categories = g_desktop_app_info_get_categories(G_DESKTOP_APP_INFO(handler));
        // Whole entries are compared, so a longer category that merely contains the word does not
        // count: "System;FileManager;" splits into "System" and "FileManager".
        const QStringList listed = QString::fromUtf8(categories ? categories : "").split(u';', Qt::SkipEmptyParts);
        if (listed.contains(QStringLiteral("FileManager"))) {
            const char* name = g_app_info_get_name(handler);
            found.fileManagerName = QString::fromUtf8(name ? name : "").trimmed();
        }
    }
    // The category and name strings belong to the handler, so both are copied into QStrings before
    // it is released.
    g_object_unref(handler);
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
