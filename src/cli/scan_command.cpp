#include <iostream>

#include "cli/commands.h"
#include "cli/json_forms.h"
#include "engine/uninstall_scanner.h"
#include "host/environment.h"
#include "host/format.h"
#include "host/working_folder.h"

namespace skarbo::cli {

namespace {

std::string sizeText(const ReviewItem& item) {
    return (item.sizeIsPartial ? "\u2265 " : "") + host::formatByteCount(item.bytes);
}

void printReview(const UninstallReview& review, const std::string& home) {
    const auto& app = review.app;
    std::cout << app.name << '\t' << app.bundleIdentifier.value_or("-") << '\t' << app.version.value_or("-")
              << '\n';
    std::vector<ReviewItem> selected;
    for (const auto& item : review.items) {
        // The review starts with exactly the items found through the bundle
        // identifier that no other installed application uses selected.
        const bool isSelected = item.isPreselected();
        if (isSelected) selected.push_back(item);
        std::cout << (isSelected ? "\u2713" : " ") << '\t' << storedString(item.kind) << '\t' << sizeText(item)
                  << '\t' << matchNote(item.match).value_or("") << '\t'
                  << host::abbreviatingWithTilde(item.url, home);
        // Shared rows end with every other application that uses the item.
        for (std::size_t i = 0; i < item.sharedWith.size(); ++i)
            std::cout << (i == 0 ? "\tAlso used by " : ", ") << item.sharedWith[i].name;
        std::cout << '\n';
    }
    std::cout << "Selected: " << selected.size() << (selected.size() == 1 ? " item, " : " items, ")
              << ReviewItem::sizeLabel(selected) << '\n';
}

}  // namespace

int scanCommand(const Arguments& args) {
    std::optional<std::string> path;
    bool json = false;
    for (const auto& arg : args) {
        if (arg == "--json")
            json = true;
        else if (!arg.starts_with("--") && !path)
            path = arg;
        else
            return usageError("unexpected argument '" + arg + "' for scan");
    }
    if (!path) return usageError("scan needs the path of an application bundle");

    const UninstallScanner scanner(host::homeFolder(), host::ownBundleLocation());
    UninstallReview review;
    try {
        review = scanner.scan(host::absolutePath(*path));
    } catch (const UninstallError& error) {
        std::cerr << error.message() << '\n';
        return 1;
    }
    if (json) {
        nlohmann::json items = nlohmann::json::array();
        for (const auto& item : review.items) items.push_back(itemJson(item));
        std::cout << printable({{"app", appJson(review.app)}, {"items", items}}) << '\n';
    } else {
        printReview(review, scanner.home());
    }
    return 0;
}

}  // namespace skarbo::cli
