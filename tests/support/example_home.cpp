/*
 * Lays out one application, its three Library items and a separate bundle under the program's own
 * identifier in a temporary home, then lets tests vary that scene. The constructor fills the path
 * members; makeApp, makeCopy and replaceApp put further bundles on disk without changing those
 * members. The history methods only compute a path and look for files there.
 */
#include "support/example_home.h"

#include <filesystem>
#include <system_error>

namespace skarbo::testing {

namespace fs = std::filesystem;

namespace {

const std::string kName = "Example";
const std::string kIdentifier = "com.example.Example";

}  // namespace

ExampleHome::ExampleHome() {
    app = makeBundle(home / "Applications", kName + ".app", appInfo(kName, kIdentifier));
    writeFile(app + "/Contents/Resources/data", "bundle contents");
    support = home.library() + "/Application Support/" + kIdentifier;
    caches = home.library() + "/Caches/" + kIdentifier;
    nameMatched = home.library() + "/Application Support/" + kName;
    // The sizes 100, 200 and 50 give each combination its own sum: 300 for the identifier's two
    // items, 350 with the name match.
    writeSizedFile(support + "/settings", 100);
    writeSizedFile(caches + "/cache.db", 200);
    writeSizedFile(nameMatched + "/notes", 50);
    ownBundle = makeBundle(home / "Own", "Skarbo.app", appInfo("Skarbo", std::string(kOwnIdentifier)));
}

std::string ExampleHome::makeApp(const std::string& name, const std::string& identifier) const {
    return makeBundle(home / "Applications", name + ".app", appInfo(name, identifier));
}

std::string ExampleHome::makeCopy(const std::string& folder, const std::string& name) const {
    return makeBundle(home / ("Applications/" + folder), kName + ".app", appInfo(name, kIdentifier));
}

void ExampleHome::replaceApp() const {
    // Moved away first: makeBundle would otherwise write into the existing folder, which would
    // stay the same folder. A second call throws, since the old bundle already occupies the new
    // name.
    fs::rename(app, home / (kName + "-old.app"));
    makeBundle(home / "Applications", kName + ".app", appInfo(kName, kIdentifier));
}

InstalledApp ExampleHome::listed(const std::string& name, std::optional<std::string> identifier) const {
    InstalledApp value;
    // With no identifier the bundle on disk gets org.sample.unnamed, while the record below keeps
    // none.
    value.url = name == kName ? app : makeApp(name, identifier.value_or("org.sample.unnamed"));
    value.name = name;
    value.bundleIdentifier = std::move(identifier);
    value.stamp = FileStamp::capture(value.url).value_or(FileStamp{});
    return value;
}

std::string ExampleHome::historyFolder() const {
    return home.library() + "/Application Support/" + std::string(kOwnIdentifier) + "/History";
}

std::vector<std::string> ExampleHome::historyFiles() const {
    std::vector<std::string> files;
    std::error_code error;
    // A missing folder ends the loop at once and gives an empty list; the order of the files is
    // unspecified.
    for (const auto& entry : fs::directory_iterator(historyFolder(), error))
        if (entry.path().extension() == ".json") files.push_back(entry.path().string());
    return files;
}

}  // namespace skarbo::testing
