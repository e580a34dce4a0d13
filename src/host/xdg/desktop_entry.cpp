/*
 * Turns the text of a desktop entry into its keys, and an Exec= value into the program it starts.
 * Reading goes from the file to its text to GLib's key-file parser; the Exec= side goes from
 * splitExec to execProgram to execProgramName, each step passing on "nothing" from the one before.
 * GLib is reached through a table of functions that may fail to load, so the functions that call
 * it directly check the table first.
 */
#include "host/xdg/desktop_entry.h"

#include <memory>

#include "host/fs/io.h"
#include "host/fs/paths.h"
#include "host/libraries/glib_functions.h"

namespace skarbo::host {

namespace {

constexpr const char* kGroup = "Desktop Entry";

// The deleters use the table unchecked. That holds because a GKeyFile or GError exists only after
// parseDesktopEntry has found the table loaded.
struct KeyFileDeleter {
    void operator()(GKeyFile* file) const { glibFunctions()->keyFileFree(file); }
};
struct ErrorDeleter {
    void operator()(GError* error) const { glibFunctions()->errorFree(error); }
};

// Takes ownership of a string GLib allocated; an empty value is no value.
std::optional<std::string> taken(gchar* text) {
    if (text == nullptr) return std::nullopt;
    std::string value(text);
    glibFunctions()->free(text);
    if (value.empty()) return std::nullopt;
    return value;
}

// No GError is asked for: a missing or undecodable key comes back as null, which taken() turns
// into no value.
std::optional<std::string> stringKey(GKeyFile* file, const char* key) {
    return taken(glibFunctions()->keyFileGetString(file, kGroup, key, nullptr));
}

}  // namespace

Result<DesktopEntry> parseDesktopEntry(std::string_view text, const std::string& path) {
    const auto& loaded = glibFunctions();
    if (!loaded)
        return Error{ErrorCode::unexpectedKind, 0,
                     "Could not read the desktop entry " + quoted(path) + ": " + loaded.error().message};
    const GlibFunctions& glib = *loaded;
    const std::unique_ptr<GKeyFile, KeyFileDeleter> file(glib.keyFileNew());
    GError* rawError = nullptr;
    // The length is passed along, so `text` needs no terminating NUL. On failure GLib sets
    // rawError, which is then ours to free.
    if (!glib.keyFileLoadFromData(file.get(), text.data(), text.size(), G_KEY_FILE_NONE, &rawError)) {
        const std::unique_ptr<GError, ErrorDeleter> error(rawError);
        return Error{ErrorCode::unexpectedKind, 0,
                     "Could not read the desktop entry " + quoted(path) + ": " + std::string(error->message)};
    }
    if (!glib.keyFileHasGroup(file.get(), kGroup))
        return Error{ErrorCode::unexpectedKind, 0,
                     "Could not read the desktop entry " + quoted(path) + ": it has no [Desktop Entry] group"};
    DesktopEntry entry;
    // A null locale means the user's current one; GLib falls back to the plain Name= when no
    // translation fits.
    entry.name = taken(glib.keyFileGetLocaleString(file.get(), kGroup, "Name", nullptr, nullptr));
    entry.untranslatedName = stringKey(file.get(), "Name");
    entry.exec = stringKey(file.get(), "Exec");
    entry.tryExec = stringKey(file.get(), "TryExec");
    entry.startupWMClass = stringKey(file.get(), "StartupWMClass");
    entry.icon = stringKey(file.get(), "Icon");
    entry.appImageName = stringKey(file.get(), "X-AppImage-Name");
    entry.appImageVersion = stringKey(file.get(), "X-AppImage-Version");
    return entry;
}

Result<DesktopEntry> readDesktopEntry(const std::string& path) {
    auto text = readWholeFile(path, kDesktopEntryReadCap);
    if (!text) return std::move(text).error();
    return parseDesktopEntry(*text, path);
}

std::optional<std::vector<std::string>> splitExec(std::string_view exec) {
    // The launchers of the desktop split Exec= as the shell splits a line,
    // which for the quoting the desktop-entry rules allow gives the same
    // words; a value with a NUL in it is not a line at all.
    if (exec.find('\0') != std::string_view::npos) return std::nullopt;
    const auto& loaded = glibFunctions();
    if (!loaded) return std::nullopt;
    const GlibFunctions& glib = *loaded;
    const std::string line(exec);
    gint count = 0;
    gchar** argv = nullptr;
    // On failure argv is left unset, so there is nothing to free on this way out.
    if (!glib.shellParseArgv(line.c_str(), &count, &argv, nullptr)) return std::nullopt;
    std::vector<std::string> words;
    for (gint i = 0; i < count; ++i) {
        std::string word;
        // Copies the word and skips the second "%" of a pair, so "50%%" becomes "50%", while "%U"
        // stays whole. Looking one character ahead reads the terminating NUL at most.
        for (const char* c = argv[i]; *c != '\0'; ++c) {
            word += *c;
            if (c[0] == '%' && c[1] == '%') ++c;
        }
        words.push_back(std::move(word));
    }
    glib.strfreev(argv);
    if (words.empty()) return std::nullopt;
    return words;
}

// For "env -u LANG A=1 /opt/app/run %U", "-u" skips "LANG", "A=1" is passed over as an assignment,
// and "/opt/app/run" is returned.
std::optional<std::string> execProgram(const std::vector<std::string>& words) {
    if (words.empty()) return std::nullopt;
    if (words.front() != "env" && !words.front().ends_with("/env")) return words.front();
    for (std::size_t i = 1; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (word == "--") return i + 1 < words.size() ? std::optional<std::string>(words[i + 1]) : std::nullopt;
        // env -S splits a string of its own: the program is somewhere in it.
        if (word.starts_with("--split-string") || (word.starts_with("-S") && !word.starts_with("--")))
            return std::nullopt;
        // Only the separate forms skip a word. "-uLANG" and "--unset=LANG" carry their value
        // themselves and fall to the general option test below.
        if (word == "-u" || word == "--unset" || word == "-C" || word == "--chdir") {
            ++i;
            continue;
        }
        if (word.starts_with("-")) continue;
        // NAME=VALUE: an assignment, as long as a name comes before the "=".
        const auto equals = word.find('=');
        if (equals == std::string::npos || equals == 0) return word;
    }
    return std::nullopt;
}

std::optional<std::string> execProgramName(std::string_view exec) {
    const auto words = splitExec(exec);
    if (!words) return std::nullopt;
    const auto program = execProgram(*words);
    if (!program) return std::nullopt;
    const auto slash = program->rfind('/');
    std::string name = slash == std::string::npos ? *program : program->substr(slash + 1);
    // A program ending in "/" leaves an empty name.
    if (name.empty() || name.find('%') != std::string::npos || name == "." || name == "..") return std::nullopt;
    return name;
}

}  // namespace skarbo::host
