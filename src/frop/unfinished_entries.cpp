/*
 * Keeps the index as names in one marker folder inside the History folder: an entry's id in text
 * form, or the completeness mark. Making marks creates the folder when it is missing; looking up,
 * listing and unmarking only open an existing one, so a missing folder reads as nothing marked.
 */
#include "frop/unfinished_entries.h"

#include <utility>

#include "host/storage/marker_folder.h"

namespace skarbo::UnfinishedEntries {

host::Result<void> mark(const host::OpenFolder& history, const host::Uuid& id) {
    auto folder = host::MarkerFolder::openOrCreate(history, std::string(kFolderName));
    if (!folder) return std::move(folder).error();
    return folder->mark({id.toString()});
}

void unmark(const host::OpenFolder& history, const host::Uuid& id) {
    if (auto folder = host::MarkerFolder::openExisting(history.path(), std::string(kFolderName)))
        folder->unmark(id.toString());
}

bool isMarked(const host::OpenFolder& history, const host::Uuid& id) {
    const auto folder = host::MarkerFolder::openExisting(history.path(), std::string(kFolderName));
    return folder && folder->has(id.toString());
}

Marked marked(const std::string& historyFolder) {
    // Both early returns below hand back this default, no ids and not complete, so an index that
    // cannot be read is not mistaken for one that marks nothing.
    Marked result;
    const auto folder = host::MarkerFolder::openExisting(historyFolder, std::string(kFolderName));
    if (!folder) return result;
    const auto names = folder->keys();
    if (!names) return result;
    for (const std::string& name : *names) {
        if (name == kCompleteMark) result.complete = true;
        // Only the canonical form is a marker: one id, one name.
        else if (const auto id = host::Uuid::fromString(name); id && id->toString() == name)
            result.ids.push_back(*id);
    }
    return result;
}

void adopt(const std::string& historyFolder, const std::vector<host::Uuid>& ids) {
    auto history = host::openExistingFolder(historyFolder);
    if (!history) return;
    auto folder = host::MarkerFolder::openOrCreate(*history, std::string(kFolderName));
    if (!folder) return;
    std::vector<std::string> names;
    for (const auto& id : ids) names.push_back(id.toString());
    // The markers first: the index is trusted from the moment it is complete.
    if (!folder->mark(names)) return;
    // The result is dropped because the markers made above hold with or without this one; a
    // failure only leaves the index incomplete.
    static_cast<void>(folder->mark({std::string(kCompleteMark)}));
}

}  // namespace skarbo::UnfinishedEntries
