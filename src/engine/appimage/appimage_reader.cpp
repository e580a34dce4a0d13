/*
 * Vets the path of an AppImage step by step, then turns what its image says into an application
 * record. read() settles every question about the place of the file before it opens the image, and
 * each failed check throws. One stamp, taken early, serves the tests of kind, flags and identity,
 * is compared again after the image has been read, and ends up in the record that appImageApp()
 * builds.
 */
#include "engine/appimage/appimage_reader.h"

#include <utility>

#include "engine/name_checks.h"
#include "engine/path_comparison.h"
#include "host/fs/file_status.h"
#include "host/fs/paths.h"
#include "host/text/text.h"
#include "host/xdg/desktop_entry.h"

namespace skarbo {

namespace {

constexpr std::string_view kDesktopSuffix = ".desktop";

// A value of blanks alone counts as absent, so the caller falls through to its next source; any
// other value is returned untrimmed.
std::optional<std::string> nonBlank(const std::optional<std::string>& value) {
    if (!value || isBlank(*value)) return std::nullopt;
    return value;
}

}  // namespace

bool isReverseDnsIdentifier(std::string_view s) {
    if (!isBundleIdentifier(s)) return false;
    const auto dot = s.find('.');
    // The dot tests refuse "tool", ".tool", "tool." and "org..tool", none of which has two
    // non-empty parts.
    return dot != std::string_view::npos && dot > 0 && !s.ends_with('.') && s.find("..") == std::string_view::npos;
}

InstalledApp appImageApp(const std::string& path, const host::AppImageContents& contents, const FileStamp& stamp) {
    InstalledApp app;
    app.url = path;
    app.stamp = stamp;
    app.format = AppFormat::appImage;
    AppImageIdentifiers ids;
    const auto& entry = contents.desktopEntry;
    // "org.example.Tool.desktop" gives the id "org.example.Tool"; a file name with another ending
    // leaves the id unset.
    if (contents.desktopFileName && contents.desktopFileName->ends_with(kDesktopSuffix))
        ids.desktopId = contents.desktopFileName->substr(0, contents.desktopFileName->size() - kDesktopSuffix.size());
    ids.metainfoId = nonBlank(contents.metainfoId);
    if (entry) {
        if (entry->exec) ids.programName = host::execProgramName(*entry->exec);
        ids.startupWMClass = nonBlank(entry->startupWMClass);
        if (auto name = nonBlank(entry->name))
            app.name = *name;
        else if (auto other = nonBlank(entry->appImageName))
            app.name = *other;
        app.version = nonBlank(entry->appImageVersion);
    }
    if (app.name.empty()) app.name = host::deletingPathExtension(host::lastComponent(path));
    // The desktop id goes first and the metainfo id is the fallback: "tool" with
    // "org.example.Tool" gives the latter. Both stay in `ids` as found, even when neither
    // qualifies.
    for (const auto* id : {&ids.desktopId, &ids.metainfoId}) {
        if (*id && isReverseDnsIdentifier(**id)) {
            app.bundleIdentifier = **id;
            break;
        }
    }
    app.appImage = std::move(ids);
    return app;
}

AppImageReader::AppImageReader(std::string ownProgram, const std::vector<std::string>& refusedRoots)
    : ownProgram_(std::move(ownProgram)) {
    for (const auto& root : refusedRoots) foldedRefusedRoots_.push_back(folded(root));
}

InstalledApp AppImageReader::read(const std::string& url, const std::optional<FileStamp>& ownStamp,
                                  LinkFreeFolders* linkFreeFolders) const {
    using Error = UninstallError::Case;
    // A null byte would end the path early in C system calls, so the file reached could differ
    // from the one checked.
    if (url.empty() || url.front() != '/' || url.find('\0') != std::string::npos)
        throw UninstallError(Error::invalidAppImage);
    const std::string path = host::standardize(url);
    const auto stamp = FileStamp::capture(path);
    if (!stamp) throw UninstallError(Error::invalidAppImage);

    // A link, or a folder above reached through one: the file may really
    // live somewhere protected, and moving the link would leave it.
    if (stamp->kind == host::kKindSymlink) throw UninstallError(Error::protectedAppImage);
    const std::string folder = host::deletingLastComponent(path);
    if (linkFreeFolders) {
        // The false only holds the place until the next line resolves a new folder; further files
        // in that folder reuse the answer.
        const auto [known, added] = linkFreeFolders->try_emplace(folder, false);
        if (added) known->second = host::resolveSymlinks(folder) == folder;
        if (!known->second) throw UninstallError(Error::protectedAppImage);
    } else if (host::resolveSymlinks(folder) != folder) {
        throw UninstallError(Error::protectedAppImage);
    }
    // This comes after the link test so that a link is reported as protected, not as invalid.
    if (stamp->kind != host::kKindRegular) throw UninstallError(Error::invalidAppImage);

    const std::string lowered = folded(path);
    for (const auto& root : foldedRefusedRoots_)
        if (isSameOrInside(lowered, root)) throw UninstallError(Error::protectedAppImage);
    const auto components = host::pathComponents(path);
    for (const auto& component : components)
        if (isTrashComponent(component)) throw UninstallError(Error::protectedAppImage);
    // The last component is left out: "/x/Tool.app/a" is refused for its folder, while a regular
    // file itself named "Tool.app" passes this test.
    for (std::size_t i = 0; i + 1 < components.size(); ++i)
        if (host::lowercase(components[i]).ends_with(".app")) throw UninstallError(Error::protectedAppImage);
    if (stamp->flags & host::kFlagRestricted) throw UninstallError(Error::protectedAppImage);
    // An equal stamp is enough to refuse the file, even when its path differs from ownProgram_.
    if (path == ownProgram_ || (ownStamp && *ownStamp == *stamp)) throw UninstallError(Error::protectedAppImage);

    const auto contents = host::readAppImageFile(path);
    if (!contents || contents->type == host::AppImageType::none) throw UninstallError(Error::invalidAppImage);
    // The file read must be the one examined: a swap in between would give
    // one file's identity to another.
    if (FileStamp::capture(path) != stamp) throw UninstallError(Error::invalidAppImage);
    return appImageApp(path, *contents, *stamp);
}

}  // namespace skarbo
