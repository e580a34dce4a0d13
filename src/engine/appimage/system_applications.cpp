/*
 * Turns folders of desktop entries into application records. readSystemApplications() filters by
 * file name before it reads an entry, and uses execProgramPath() both to drop the excepted file
 * and to name the program. A folder that cannot be listed is passed over, and an id found in two
 * folders gives two records.
 */
#include "engine/appimage/system_applications.h"

#include <algorithm>

#include "engine/name_checks.h"
#include "host/fs/listing.h"
#include "host/fs/paths.h"
#include "host/xdg/desktop_entry.h"

namespace skarbo {

std::optional<std::string> execProgramPath(const std::optional<std::string>& exec) {
    if (!exec) return std::nullopt;
    const auto words = host::splitExec(*exec);
    if (!words) return std::nullopt;
    return host::execProgram(*words);
}

std::vector<SystemApplication> readSystemApplications(const std::vector<std::string>& folders,
                                                      const std::string& except) {
    std::vector<SystemApplication> apps;
    for (const auto& folder : folders) {
        auto names = host::listNames(folder);
        if (!names) continue;
        // Sorting before the cut makes the kept entries the first by name, whatever order the
        // listing came in.
        std::sort(names->begin(), names->end());
        if (names->size() > kMaxEntriesPerFolder) names->resize(kMaxEntriesPerFolder);
        for (const auto& name : *names) {
            if (!isSingleComponent(name) || !name.ends_with(".desktop") || name == ".desktop") continue;
            const std::string path = host::appending(folder, name);
            const auto entry = host::readDesktopEntry(path);
            if (!entry) continue;
            const auto program = execProgramPath(entry->exec);
            // An empty `except` excludes nothing; otherwise a match of either the program or
            // TryExec drops the entry.
            if (!except.empty() && (program == except || entry->tryExec == except)) continue;

            SystemApplication app;
            app.id = name.substr(0, name.size() - std::string_view(".desktop").size());
            const std::string shown = entry->name.value_or(entry->untranslatedName.value_or(app.id));
            app.reference = {shown, path};
            // Equal values are not merged, so a name may be listed twice.
            for (const auto* value : {&entry->name, &entry->untranslatedName, &entry->startupWMClass})
                if (*value && !(*value)->empty()) app.names.push_back(**value);
            if (program && !program->empty()) app.programName = host::lastComponent(*program);
            apps.push_back(std::move(app));
        }
    }
    return apps;
}

}  // namespace skarbo
