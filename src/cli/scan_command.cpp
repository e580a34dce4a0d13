/*
 * Runs the uninstall scanner on one application and prints its review, either as tab-separated
 * rows or as one JSON document. The scanner does the searching, and the code here turns its
 * records into text. In verbose mode the scanner calls back with a note for each probe while it is
 * still working, so those messages come before the review. A scan that fails with one of the two
 * errors handled here prints its message and no review.
 */
#include <algorithm>
#include <iostream>

#include "cli/commands.h"
#include "cli/json_forms.h"
#include "cli/output.h"
#include "engine/uninstall_scanner.h"
#include "host/system/environment.h"
#include "host/text/format.h"
#include "host/fs/working_folder.h"

namespace skarbo::cli {

namespace {

// A partial size is a lower bound, which the "≥" in front of it says.
std::string sizeText(const ReviewItem& item) {
    return (item.sizeIsPartial ? "\u2265 " : "") + host::formatByteCount(item.bytes);
}

// "Alpha, Beta": each other application once, by its name, or by its
// folder when another of them, or the application scanned, has the same
// name ("~/Applications/Alpha.app, /Applications/Alpha.app").
std::string otherApplicationsText(const std::vector<AppReference>& others, const std::string& ownName,
                                  const std::string& home) {
    // Holds pointers into others, so nothing is copied. Two references count as the same
    // application when their url is equal, whatever their names are.
    std::vector<const AppReference*> distinct;
    for (const auto& other : others) {
        const auto same = [&other](const AppReference* seen) { return seen->url == other.url; };
        if (std::none_of(distinct.begin(), distinct.end(), same)) distinct.push_back(&other);
    }
    std::string text;
    for (const AppReference* other : distinct) {
        // The count includes the application itself, so only a number above one means that another
        // has the same name. For a scanned "Alpha", the others ~/Applications/Alpha.app and Beta,
        // the latter listed twice with one url, give "~/Applications/Alpha.app, Beta".
        const auto sameName = std::count_if(distinct.begin(), distinct.end(),
                                            [&](const AppReference* each) { return each->name == other->name; });
        const bool repeated = sameName > 1 || other->name == ownName;
        text += (text.empty() ? "" : ", ") + (repeated ? host::abbreviatingWithTilde(other->url, home) : other->name);
    }
    return text;
}

// Prints a line for the application, one row per item and a total. A missing identifier or version
// becomes "-" and a missing match note an empty field, so the columns keep their places; the note
// on sharing is an extra last column, there only when needed.
void printReview(const UninstallReview& review, const std::string& home) {
    const auto& app = review.app;
    std::cout << app.name << '\t' << app.bundleIdentifier.value_or("-") << '\t' << app.version.value_or("-")
              << '\n';
    // Collected as whole items because the total needs their sizes too.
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
        const auto others = otherApplicationsText(item.sharedWith, app.name, home);
        if (!others.empty()) std::cout << "\tAlso used by " << others;
        std::cout << '\n';
    }
    // Counts the preselected rows only: five items found with three of them ticked print
    // "Selected: 3 items". With nothing found the line is still printed, with 0 items.
    std::cout << "Selected: " << selected.size() << (selected.size() == 1 ? " item, " : " items, ")
              << ReviewItem::sizeLabel(selected) << '\n';
}

// The switch has no default, so a compiler can warn when a new kind of match is not handled. The
// return after it serves only values outside the enumeration.
std::string sourceText(const ProbeNote& note) {
    switch (note.match) {
        case ReviewItem::Match::bundle: return "the bundle identifier \u201c" + note.name + "\u201d";
        case ReviewItem::Match::name: return "the name \u201c" + note.name + "\u201d";
        case ReviewItem::Match::sharedGroup: return "the app group \u201c" + note.name + "\u201d";
    }
    return note.name;
}

// Built like sourceText: a new verdict needs a case here, or its probes are printed with an empty
// explanation.
std::string verdictText(ProbeNote::Verdict verdict) {
    using Verdict = ProbeNote::Verdict;
    switch (verdict) {
        case Verdict::found: return "found";
        case Verdict::notThere: return "not there";
        case Verdict::unsafeName: return "not probed: the name is not a single path component";
        case Verdict::wrongKind: return "left out: neither a file nor a folder";
        case Verdict::restricted: return "left out: restricted (protected by the system)";
        case Verdict::link: return "left out: a symbolic link, or reached through one";
        case Verdict::holdsBundle: return "left out: it holds the application bundle";
        case Verdict::insideBundle: return "left out: inside the application bundle";
        case Verdict::ownData: return "left out: Skarbo's own data";
        case Verdict::duplicate: return "left out: a duplicate of an item already found";
        case Verdict::sharedFolder: return "left out: a folder the desktop keeps for every application";
    }
    return "";
}

// "skarbo-cli: ~/Library/Caches/Foo: left out: ... (Caches, for the name “Foo”)"
void printProbe(const ProbeNote& note, const std::string& home) {
    printMessage(host::abbreviatingWithTilde(note.path, home),
                 verdictText(note.verdict) + " (" + std::string(storedString(note.kind)) + ", for " +
                     sourceText(note) + ")");
}

}  // namespace

int scanCommand(const ScanOptions& options) {
    const std::string path = host::absolutePath(options.path);
    const UninstallScanner scanner(host::homeFolder(), host::ownBundleLocation());
    ProbeObserver observer;
    // The observer refers to the scanner, which is declared before it and so outlives it. Without
    // --verbose it stays empty.
    if (options.verbose) observer = [&scanner](const ProbeNote& note) { printProbe(note, scanner.home()); };

    UninstallReview review;
    try {
        // The review is declared outside the try block so that printing can happen after it, and
        // only once the scan has succeeded.
        review = scanner.scan(path, {}, {}, observer);
    } catch (const UninstallError& error) {
        printMessage(path, error.message());
        return kExitFailure;
    } catch (const MissingHomeFolder& error) {
        // This error is about the user's home folder and not the application, so its message goes
        // without the path.
        printMessage(error.what());
        return kExitFailure;
    }
    if (options.json) {
        nlohmann::json items = nlohmann::json::array();
        // Every item goes into the document, preselected or not, and there is no total as in the
        // text form.
        for (const auto& item : review.items) items.push_back(itemJson(item));
        std::cout << printable({{"app", appJson(review.app)}, {"items", items}}) << '\n';
    } else {
        printReview(review, scanner.home());
    }
    // Finding nothing is a success too; only a failed scan changes the exit status.
    return kExitSuccess;
}

}  // namespace skarbo::cli
