#pragma once
// The example home most suites of the window and the workspace start from:
// one application with its Library items, built in a temporary home that
// HOME and XDG_DATA_HOME point into, and the variations the tests make of it.
#include <optional>
#include <string>
#include <vector>

#include "engine/records.h"
#include "support/fixtures.h"

namespace skarbo::testing {

// A home holding "Example.app" (identifier com.example.Example) in its
// Applications folder with two Library items found through the identifier
// and one found through the name, and this program's own bundle outside the
// application folders.
struct ExampleHome {
    TempHome home;
    ScopedEnv homeEnv{"HOME", home.path()};
    ScopedEnv dataEnv{"XDG_DATA_HOME", home / ".local/share"};
    std::string app;
    std::string support;      // Application Support/com.example.Example
    std::string caches;       // Caches/com.example.Example
    std::string nameMatched;  // Application Support/Example
    std::string ownBundle;

    ExampleHome();

    // Another application, with no Library items.
    std::string makeApp(const std::string& name, const std::string& identifier) const;
    // Another copy of Example (the same identifier) in Applications/`folder`,
    // named `name`: it shares Example's Library items.
    std::string makeCopy(const std::string& folder, const std::string& name) const;
    // Example.app replaced by a new bundle of the same name: the same path,
    // a new folder. The old one is kept aside in the home.
    void replaceApp() const;
    // An application of the home as the catalogue lists it; Example itself
    // for the name "Example", otherwise a new bundle made with makeApp().
    InstalledApp listed(const std::string& name, std::optional<std::string> identifier) const;

    std::string historyFolder() const;
    std::vector<std::string> historyFiles() const;
    std::string trashFiles() const { return home / ".local/share/Trash/files"; }
};

}  // namespace skarbo::testing
