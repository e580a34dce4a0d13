#pragma once
// The panel in which the user picks an application to scan. The window
// provides the real one; the workspace only asks it to choose.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace skarbo {

// How the panel is set up. On this host an application bundle is a folder,
// so a folder chooser that shows ".app" folders serves.
struct ChooserSettings {
    std::string title = "Choose an application";
    std::string acceptLabel = "Scan";
    std::string startFolder = "/Applications";
    // Where the panel opens when the start folder does not exist: the first
    // of these that does.
    std::vector<std::string> fallbackFolders;
    bool applicationBundlesOnly = true;
    // A bundle is picked as one item; the panel does not open it as a folder.
    bool opensBundles = false;
    bool resolvesLinks = true;
    bool allowsMultipleSelection = false;

    friend bool operator==(const ChooserSettings&, const ChooserSettings&) = default;
};

class ApplicationChooser {
public:
    // The chosen bundle's path, or nothing when the panel was cancelled.
    using Done = std::function<void(std::optional<std::string> chosen)>;

    virtual ~ApplicationChooser() = default;

    // Shows the panel and returns at once. `done` must be called exactly
    // once, on the GUI thread, also when the panel goes away unanswered
    // (then with nothing); it may be called before choose() returns.
    virtual void choose(const ChooserSettings& settings, Done done) = 0;
};

}  // namespace skarbo
