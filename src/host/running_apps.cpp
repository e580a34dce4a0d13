/*
 * Finds the .app bundles that have running processes. The numeric entries of a proc folder lead
 * through their exe links to executable paths, and each path is climbed as plain text to its
 * nearest .app folder. Nothing is cached, so every query reads the process list afresh.
 */
#include "host/running_apps.h"

#include <algorithm>
#include <charconv>
#include <dirent.h>
#include <memory>
#include <unistd.h>
#include <utility>

#include "host/paths.h"

namespace skarbo::host {

namespace {

bool endsWithApp(std::string_view name) {
    if (name.size() <= 4) return false;  // ".app" alone is a hidden name, not a bundle
    std::string_view suffix = name.substr(name.size() - 4);
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return std::equal(suffix.begin(), suffix.end(), std::string_view(".app").begin(),
                      [&](char a, char b) { return lower(a) == b; });
}

}  // namespace

std::optional<std::string> enclosingApplicationBundle(std::string_view executablePath) {
    if (executablePath.empty() || executablePath.front() != '/') return std::nullopt;
    // The last component is the executable itself, never the bundle.
    auto end = executablePath.rfind('/');
    // For "/opt/Foo.app/bin/foo", end starts at 16 and "bin" is tested; then end is 12, "Foo.app"
    // matches, and the first 12 characters, "/opt/Foo.app", are returned. Stopping at end 0 keeps
    // end - 1 from wrapping round.
    while (end != std::string_view::npos && end > 0) {
        const auto start = executablePath.rfind('/', end - 1);
        const std::string_view component = executablePath.substr(start + 1, end - start - 1);
        if (endsWithApp(component)) return std::string(executablePath.substr(0, end));
        end = start;
    }
    return std::nullopt;
}

std::vector<std::string> runningApplicationBundles() { return runningApplicationBundles("/proc"); }

std::vector<std::string> runningApplicationBundles(const std::string& procFolder) {
    std::vector<std::pair<long, std::string>> found;
    std::unique_ptr<DIR, int (*)(DIR*)> folder(::opendir(procFolder.c_str()), &::closedir);
    // A folder that cannot be opened gives the same empty list as no running bundle.
    if (!folder) return {};
    while (const dirent* entry = ::readdir(folder.get())) {
        const std::string_view name(entry->d_name);
        long pid = 0;
        const auto [rest, error] = std::from_chars(name.data(), name.data() + name.size(), pid);
        // from_chars stops at the first character that is no digit, so the whole name must be
        // consumed: "self" fails at once, "12ab" by its rest.
        if (error != std::errc() || rest != name.data() + name.size() || pid <= 0) continue;
        // Unreadable for processes of other users and for kernel threads.
        const auto executable = readLink(procFolder + "/" + std::string(name) + "/exe");
        if (!executable) continue;
        if (auto bundle = enclosingApplicationBundle(*executable)) found.emplace_back(pid, std::move(*bundle));
    }
    // readdir promises no order; sorting by process id makes the result repeatable.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> bundles;
    bundles.reserve(found.size());
    for (auto& [pid, bundle] : found) bundles.push_back(std::move(bundle));
    return bundles;
}

bool isApplicationRunning(const std::string& bundlePath) {
    const auto bundles = runningApplicationBundles();
    return std::any_of(bundles.begin(), bundles.end(), [&bundlePath](const std::string& bundle) {
        return resolveSymlinks(standardize(bundle)) == bundlePath;
    });
}

}  // namespace skarbo::host
