/*
 * Tells what an AppImage is and extracts its desktop entry, metainfo id and icon, reading the
 * squashfs image that follows the ELF part of the file. The readers over a ByteSource do the work,
 * and the path versions open the file and hand it to them. The desktop entry at the image's root
 * steers the rest: its file name picks the metainfo, and its icon name is the fallback when
 * ".DirIcon" gives none. Whatever the image lacks is left empty in the result; only
 * readAppImageFile reports an error, and only for a file it could not open or examine, or that is
 * not regular.
 */
#include "host/appimage/appimage_contents.h"

#include <fcntl.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "host/appimage/metainfo.h"
#include "host/appimage/squashfs_image.h"
#include "host/fs/file_status.h"
#include "host/fs/unique_fd.h"

namespace skarbo::host {

namespace {

constexpr std::string_view kDesktopSuffix = ".desktop";
constexpr const char* kMetainfoFolder = "usr/share/metainfo";

// Null covers a file that is no AppImage, one of another type, and an ELF file whose end cannot be
// told; callers treat them all as having nothing to read inside.
std::unique_ptr<SquashfsImage> openImage(const ByteSource& source) {
    if (appImageTypeOf(source) != AppImageType::type2) return nullptr;
    const auto offset = elfEnd(source);
    if (!offset) return nullptr;
    return SquashfsImage::open(source, *offset);
}

// Names read from the image are joined into paths, so one holding a slash would reach outside the
// folder it was listed in. "." and ".." pass here; a caller that can meet them has to refuse them
// itself.
bool isEntryName(std::string_view name) { return !name.empty() && name.find('/') == std::string_view::npos; }

// The one desktop entry at the root: a file or a link (followed inside the
// image) whose name ends in ".desktop" and is more than that.
std::optional<std::string> rootDesktopFile(const std::vector<SquashfsImage::Entry>& root) {
    std::optional<std::string> found;
    for (const auto& entry : root) {
        if (entry.kind != SquashfsImage::EntryKind::file && entry.kind != SquashfsImage::EntryKind::link) continue;
        // The length test keeps the id that readAppImage cuts from this name from being empty:
        // "a.desktop" has 9 characters against the suffix's 8 and leaves "a".
        if (entry.name.size() <= kDesktopSuffix.size() || !entry.name.ends_with(kDesktopSuffix)) continue;
        if (!isEntryName(entry.name)) continue;
        if (found) return std::nullopt;  // two: neither says which application this is
        found = entry.name;
    }
    return found;
}

// The metainfo to read: the one named for the desktop entry when there is
// one, else the only one in the folder.
std::optional<std::string> metainfoFile(const SquashfsImage& image, const std::optional<std::string>& desktopId) {
    const auto entries = image.list(kMetainfoFolder, kMaxMetainfoEntries);
    if (!entries) return std::nullopt;
    std::vector<std::string> candidates;
    for (const auto& entry : *entries) {
        if (!isEntryName(entry.name)) continue;
        if (!entry.name.ends_with(".metainfo.xml") && !entry.name.ends_with(".appdata.xml")) continue;
        // A name matching the desktop entry wins at once, however many others the folder holds.
        // With the id "org.example.App", both "org.example.App.metainfo.xml" and
        // "org.example.App.appdata.xml" match, and the one listed first is taken.
        if (desktopId && (entry.name == *desktopId + ".metainfo.xml" || entry.name == *desktopId + ".appdata.xml"))
            return entry.name;
        candidates.push_back(entry.name);
    }
    // A lone candidate is accepted even when its name differs from the desktop entry's; with two
    // or more, nothing tells which describes the application.
    if (candidates.size() != 1) return std::nullopt;
    return candidates.front();
}

// The format is judged by content, since ".DirIcon" has no extension to go by. Nothing is returned
// for other formats, which lets the caller try its next candidate.
std::optional<AppImageIcon> iconOf(std::string bytes) {
    static constexpr std::string_view kPng = "\x89PNG\r\n\x1a\n";
    if (std::string_view(bytes).starts_with(kPng)) return AppImageIcon{AppImageIcon::Format::png, std::move(bytes)};
    // SVG is XML text: its root element within the first bytes, after any
    // declaration, comment or doctype.
    const std::string_view head = std::string_view(bytes).substr(0, 4096);
    if (head.find("<svg") != std::string_view::npos) return AppImageIcon{AppImageIcon::Format::svg, std::move(bytes)};
    return std::nullopt;
}

// The regular file at `path`, opened without following a final link, as a
// source; `use` runs while it is open.
template <typename Use>
auto withFile(const std::string& path, Use&& use) -> std::optional<decltype(use(std::declval<ByteSource&>()))> {
    // O_NONBLOCK keeps the open from hanging on a FIFO that has no writer. The kind is then
    // checked on the open descriptor, so the file examined is the file read, even if the path is
    // replaced meanwhile.
    const UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (!file.valid()) return std::nullopt;
    const auto status = openFileStatus(file.get());
    if (!status || status->kind != kKindRegular) return std::nullopt;
    FileSource source(file.get(), static_cast<std::uint64_t>(status->size));
    // The descriptor closes on return, so what `use` gives back must not refer to the source.
    return use(source);
}

}  // namespace

AppImageType appImageType(const std::string& path) {
    return withFile(path, [](const ByteSource& source) { return appImageTypeOf(source); })
        .value_or(AppImageType::none);
}

AppImageContents readAppImage(const ByteSource& source) {
    AppImageContents contents;
    // Set before the image is opened, so a file whose image cannot be read still reports its type.
    contents.type = appImageTypeOf(source);
    const auto image = openImage(source);
    if (!image) return contents;
    const auto root = image->list("", kMaxRootEntries);
    if (!root) return contents;
    if (const auto desktopFile = rootDesktopFile(*root)) {
        if (const auto text = image->read(*desktopFile, kMaxDesktopEntryBytes)) {
            // The file name is kept only together with an entry that parsed. Without it there is
            // no id below, and the metainfo is chosen only if it is the folder's single one.
            if (auto entry = parseDesktopEntry(*text, *desktopFile)) {
                contents.desktopFileName = *desktopFile;
                contents.desktopEntry = std::move(*entry);
            }
        }
    }
    std::optional<std::string> desktopId;
    if (contents.desktopFileName)
        desktopId = contents.desktopFileName->substr(0, contents.desktopFileName->size() - kDesktopSuffix.size());
    if (const auto metainfo = metainfoFile(*image, desktopId))
        if (const auto xml = image->read(std::string(kMetainfoFolder) + "/" + *metainfo, kMaxMetainfoBytes))
            contents.metainfoId = metainfoId(*xml);
    return contents;
}

std::optional<AppImageIcon> readAppImageIcon(const ByteSource& source) {
    const auto image = openImage(source);
    if (!image) return std::nullopt;
    // An icon that cannot be read or is in neither format is not the end: the search goes on with
    // the desktop entry's icon.
    if (auto bytes = image->read(".DirIcon", kMaxIconBytes))
        if (auto icon = iconOf(std::move(*bytes))) return icon;
    const auto root = image->list("", kMaxRootEntries);
    if (!root) return std::nullopt;
    const auto desktopFile = rootDesktopFile(*root);
    if (!desktopFile) return std::nullopt;
    const auto text = image->read(*desktopFile, kMaxDesktopEntryBytes);
    if (!text) return std::nullopt;
    const auto entry = parseDesktopEntry(*text, *desktopFile);
    // The icon value comes from inside the image and may be a path such as "/usr/share/app.png";
    // only a plain name at the root is looked up.
    if (!entry || !entry->icon || !isEntryName(*entry->icon) || *entry->icon == "." || *entry->icon == "..")
        return std::nullopt;
    // For the icon "app" this tries "app.png", then "app.svg". The extension only finds the file;
    // iconOf still decides the format.
    for (const char* extension : {".png", ".svg"})
        if (auto bytes = image->read(*entry->icon + extension, kMaxIconBytes))
            if (auto icon = iconOf(std::move(*bytes))) return icon;
    return std::nullopt;
}

Result<AppImageContents> readAppImageFile(const std::string& path) {
    const UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (!file.valid()) {
        // errno is copied first, before any later call can overwrite it.
        const int error = errno;
        return Error{ErrorCode::system, error, systemReason(error)};
    }
    const auto status = openFileStatus(file.get());
    if (!status) return status.error();
    if (status->kind != kKindRegular) return Error{ErrorCode::unexpectedKind, 0, "not a regular file"};
    FileSource source(file.get(), static_cast<std::uint64_t>(status->size));
    // A regular file that is no AppImage is a success too, with the type telling so.
    return readAppImage(source);
}

std::optional<AppImageIcon> readAppImageIconFile(const std::string& path) {
    // withFile wraps the reader's own optional in another; value_or flattens the two, so a file
    // that cannot be opened and one without an icon give the same empty answer.
    return withFile(path, [](const ByteSource& source) { return readAppImageIcon(source); }).value_or(std::nullopt);
}

}  // namespace skarbo::host
