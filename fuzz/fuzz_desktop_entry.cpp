// Any bytes, read as a desktop entry and its Exec= line split into words:
// a clean refusal or keys, never a crash; and the program an Exec= line
// starts is always one of its words.
#include "host/xdg/desktop_entry.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // The raw bytes as an Exec= value too: a key file may hold any line.
    for (const auto& exec : {std::optional<std::string>(std::string(text)),
                             [&] {
                                 const auto entry = skarbo::host::parseDesktopEntry(text, "/fuzz.desktop");
                                 return entry ? entry->exec : std::nullopt;
                             }()}) {
        if (!exec) continue;
        const auto words = skarbo::host::splitExec(*exec);
        if (!words) continue;
        if (words->empty()) std::abort();
        const auto program = skarbo::host::execProgram(*words);
        if (program && std::find(words->begin(), words->end(), *program) == words->end()) std::abort();
    }
    return 0;
}
