/*
 * Gives the views their wording, filtering and path rules, as functions that need nothing but
 * their arguments and the host. Text goes to the host helpers as UTF-8 and comes back as QString.
 * Path functions first bring a file: URL or a plain path to one form, and the folder and display
 * names build on the same steps. The picker's refusal borrows the engine scanner's own check, so
 * its wording comes from there.
 */
#include "view_text.h"

#include <vector>

#include <QFileInfo>
#include <QSet>

#include "engine/records.h"
#include "engine/uninstall_scanner.h"
#include "host/appimage/appimage_contents.h"
#include "host/desktop/clipboard.h"
#include "host/system/environment.h"
#include "host/system/platform_wording.h"
#include "host/text/format.h"
#include "host/text/text.h"
#include "translation/engine_text.h"
#include "workspace/view_values.h"

namespace skarbo {

namespace {

std::string bytes(const QString& text) { return text.toStdString(); }
// The size is passed along, so the view need not end in a null character.
QString text(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

QString localPath(const QString& pathOrUrl) {
    if (pathOrUrl.startsWith(QLatin1String("file:"))) return QUrl(pathOrUrl).toLocalFile();
    return pathOrUrl;
}

// Copies just the two fields that the size total is made from; the others keep their defaults, so
// the result is unfit for other uses.
std::vector<ReviewItem> reviewItems(const QList<ReviewItemValue>& values) {
    std::vector<ReviewItem> items;
    items.reserve(static_cast<std::size_t>(values.size()));
    for (const auto& item : values) {
        ReviewItem plain;
        plain.bytes = item.bytes;
        plain.sizeIsPartial = item.sizeIsPartial;
        items.push_back(plain);
    }
    return items;
}

}  // namespace

QString ViewText::trimmed(const QString& query) {
    const auto whole = bytes(query);
    return text(host::trimmingWhiteSpaceAndLineBreaks(whole));
}

bool ViewText::contains(const QString& haystack, const QString& needle) {
    return host::containsIgnoringCaseAndDiacritics(bytes(haystack), bytes(needle));
}

QList<InstalledAppValue> ViewText::visibleApps(const QList<InstalledAppValue>& apps, const QString& query) {
    const auto whole = bytes(query);
    const auto needle = host::trimmingWhiteSpaceAndLineBreaks(whole);
    if (needle.empty()) return apps;
    QList<InstalledAppValue> visible;
    for (const auto& app : apps) {
        const bool byName = host::containsIgnoringCaseAndDiacritics(bytes(app.name), needle);
        // The identifier is converted and searched only when the name did not match and an
        // identifier is present.
        const bool byIdentifier = !byName && !app.bundleIdentifier.isNull() &&
                                  host::containsIgnoringCaseAndDiacritics(bytes(app.bundleIdentifier.toString()), needle);
        if (byName || byIdentifier) visible.append(app);
    }
    return visible;
}

QString ViewText::sizeLabel(const QList<ReviewItemValue>& items) {
    // As ReviewItem::sizeLabel, in the user's language and number format.
    const SizeTotal total = ReviewItem::totalSize(reviewItems(items));
    // A partial total is a lower bound, hence the sign in front.
    return (total.partial ? QStringLiteral("\u2265 ") : QString()) + byteCountText(total.bytes);
}

QString ViewText::selectionStatus(const QList<ReviewItemValue>& selectedItems) {
    if (selectedItems.isEmpty()) return tr("No files selected");
    return tr("%1 selected, %2").arg(QString::number(selectedItems.size()), sizeLabel(selectedItems));
}

QString ViewText::tildePath(const QString& path) {
    return text(host::abbreviatingWithTilde(bytes(localPath(path)), host::homeFolder()));
}

QString ViewText::fileName(const QString& pathOrUrl) {
    auto path = localPath(pathOrUrl);
    while (path.size() > 1 && path.endsWith(QLatin1Char('/'))) path.chop(1);
    // For "/Applications/Example.app/" the loop drops the last slash and this returns
    // "Example.app". Without a slash, lastIndexOf gives -1 and the whole name is kept; for "/" the
    // result is empty.
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString ViewText::folderOf(const QString& pathOrUrl) {
    auto path = localPath(pathOrUrl);
    while (path.size() > 1 && path.endsWith(QLatin1Char('/'))) path.chop(1);
    const auto slash = path.lastIndexOf(QLatin1Char('/'));
    // An item directly under the root has its slash at 0, where left() would give an empty string
    // instead of "/".
    return tildePath(slash <= 0 ? QStringLiteral("/") : path.left(slash));
}

QStringList ViewText::repeatedNames(const QList<InstalledAppValue>& apps) {
    // Sets: a list searched for each name costs the square of the number
    // of applications.
    QSet<QString> seen;
    QSet<QString> repeatedSet;
    QStringList repeated;
    for (const auto& app : apps) {
        // With "Notes", "notes" and "NOTES", the first fills seen, the second adds "notes" to the
        // result and the third adds nothing. Names therefore come out in the order of their second
        // appearance.
        QString key = app.name.toLower();
        if (!seen.contains(key))
            seen.insert(std::move(key));
        else if (!repeatedSet.contains(key)) {
            // Copied here before the move below leaves key without its text.
            repeatedSet.insert(key);
            repeated.append(std::move(key));
        }
    }
    return repeated;
}

int ViewText::indexOfApp(const QList<InstalledAppValue>& apps, const QString& url) {
    // An empty url means no application, even if an entry's own url is empty.
    if (url.isEmpty()) return -1;
    for (qsizetype i = 0; i < apps.size(); ++i)
        if (apps[i].url == url) return static_cast<int>(i);
    return -1;
}

QString ViewText::displayName(const QString& pathOrUrl) {
    const auto name = fileName(pathOrUrl);
    const auto dot = name.lastIndexOf(QLatin1Char('.'));
    // Only the last extension goes, so "Example.1.app" gives "Example.1"; a leading dot is no
    // extension, so ".app" stays whole.
    return dot > 0 ? name.left(dot) : name;
}

QString ViewText::appDetails(const QVariant& bundleIdentifier, const QVariant& version) {
    QStringList parts;
    if (!bundleIdentifier.isNull() && bundleIdentifier.isValid()) parts << bundleIdentifier.toString();
    if (!version.isNull() && version.isValid()) parts << tr("Version %1").arg(version.toString());
    return parts.join(QStringLiteral(", "));
}

QString ViewText::completionText(qint64 count, const QString& appName) {
    const QString digits = QString::number(count);
    // Both markers are filled in one pass, so an application name that itself contains "%1" is
    // shown as written.
    return count == 1 ? tr("%1 item from %2").arg(digits, appName) : tr("%1 items from %2").arg(digits, appName);
}

bool ViewText::isFileUrl(const QUrl& url) { return url.isLocalFile() && !url.toLocalFile().isEmpty(); }

bool ViewText::isApplicationBundle(const QString& folderName) {
    static const QString extension = QStringLiteral(".app");
    // Judged by the name alone, without looking at the disk; a bare ".app" is too short to pass.
    return folderName.size() > extension.size() && !folderName.contains(QLatin1Char('/')) &&
           folderName.endsWith(extension, Qt::CaseInsensitive);
}

bool ViewText::isAppImage(const QString& path) {
    return !path.isEmpty() && host::appImageType(path.toStdString()) != host::AppImageType::none;
}

QUrl ViewText::fileUrl(const QString& path) { return QUrl::fromLocalFile(path); }

QString ViewText::pickerRefusal(const QString& path) {
    const QString local = localPath(path);
    const QString trash = text(host::homeTrashFolder(host::homeFolder()));
    // The added slash keeps a sibling such as "Trash-old" from matching. With an empty trash path
    // that prefix would be "/" and match every absolute path, hence the first test.
    if (!trash.isEmpty() && (local == trash || local.startsWith(trash + QLatin1Char('/'))))
        return engineText(std::string_view(host::wording::kManagedBySystem));
    // Then the vetting a scan does (what the bundle or the image says,
    // protected places, links, this program itself), so that Scan is
    // offered only for what a scan takes.
    try {
        // Run for its exception alone: the application it returns is dropped, and an
        // UninstallError becomes the refusal text. Other exceptions pass on to the caller.
        const UninstallScanner scanner(host::homeFolder(), host::ownBundleLocation());
        (void)scanner.application(local.toStdString());
    } catch (const UninstallError& error) {
        return engineText(error.message());
    }
    return {};
}

QString ViewText::homeFolder() { return text(host::homeFolder()); }

void ViewText::copyText(const QString& value) { desktop::setClipboardText(value); }

}  // namespace skarbo
