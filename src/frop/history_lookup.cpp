#include "frop/history_lookup.h"

#include <algorithm>
#include <cctype>
#include <cerrno>

#include "frop/history_codec.h"
#include "host/error/failure.h"
#include "host/fs/io.h"
#include "host/fs/listing.h"
#include "host/fs/paths.h"
#include "host/system/environment.h"
#include "host/system/uuid.h"

namespace skarbo {

namespace {

constexpr std::string_view kEntrySuffix = ".json";

// Whether `name` is the name an entry's own file has: "<ID>.json", the id
// in its canonical form.
bool isCanonicalEntryName(std::string_view name) {
    if (name.size() != 36 + kEntrySuffix.size() || !name.ends_with(kEntrySuffix)) return false;
    const std::string_view id = name.substr(0, 36);
    const auto uuid = host::Uuid::fromString(id);
    return uuid && uuid->toString() == id;
}

std::string upperCase(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

}  // namespace

std::vector<HistoryMatch> findEntriesByIdPrefix(const FropHistory& history, std::string_view idPrefix) {
    std::vector<HistoryMatch> matches;
    const std::string& folder = history.directory;
    if (folder.empty()) throw host::Failure({host::ErrorCode::system, ENOENT, host::missingHomeFolderMessage()});
    const std::string wanted = upperCase(idPrefix);
    // A whole id names the one file the put back acts on, the entry's own,
    // so only that file is read: copies of it under other names change
    // nothing of what a put back does, and looking for them would list a
    // folder that grows with every frop. Without that file the folder is
    // listed as for a start of an id, so a copy left alone is named as one.
    if (const auto id = host::Uuid::fromString(wanted); id && id->toString() == wanted) {
        const std::string path = folder + "/" + wanted + std::string(kEntrySuffix);
        const auto bytes = host::readWholeFile(path);
        if (auto entry = bytes ? decodeHistoryEntry(*bytes) : std::nullopt; entry && entry->id == *id) {
            matches.push_back({std::move(*entry), path});
            return matches;
        }
    }
    const auto names = host::listNames(folder);
    // As for a whole load: only a folder that is not there is an empty
    // history; one that cannot be listed may hold the entry.
    if (!names && names.error().missing()) return matches;
    if (!names)
        throw host::Failure({host::ErrorCode::system, names.error().systemError,
                             "Could not read the history folder “" + folder + "”: " +
                                 host::systemReason(names.error().systemError)});

    for (const std::string& name : *names) {
        // Hidden names are a save's temporary files; ".JSON" is not ours.
        if (name.starts_with('.') || host::pathExtension(name) != "json") continue;
        if (isCanonicalEntryName(name) && !name.starts_with(wanted)) continue;
        const std::string path = folder + "/" + name;
        const auto bytes = host::readWholeFile(path);
        auto entry = bytes ? decodeHistoryEntry(*bytes) : std::nullopt;
        if (!entry || !entry->id.toString().starts_with(wanted)) continue;
        matches.push_back({std::move(*entry), path});
    }
    std::sort(matches.begin(), matches.end(),
              [](const HistoryMatch& a, const HistoryMatch& b) { return a.path < b.path; });
    return matches;
}

}  // namespace skarbo
