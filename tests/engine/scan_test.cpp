// A whole scan: the size budget its items share, the bundles it refuses,
// its cancellation and its refusal without a home.
#include <gtest/gtest.h>

#include <optional>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

#include "engine/scan_fixture.h"
#include "engine/size_reader.h"
#include "support/fixtures.h"

namespace skarbo {
namespace {

using testing::appInfo;
using testing::kFileBytes;
using testing::kId;
using testing::makeBundle;
using testing::makeFolders;
using testing::ScanTest;
using testing::TempHome;
using testing::writeSizedFile;

using Kind = ReviewItem::Kind;
using Match = ReviewItem::Match;

// ---- The shared size budget ----

// A bundle of exactly `entries` entries below it: Contents, Info.plist,
// MacOS, Resources and empty files in Resources.
std::string bundleOfEntries(const std::string& folder, std::int64_t entries) {
    const std::string app = makeBundle(folder, "Big.app", appInfo("Big", kId));
    makeFolders(app + "/Contents/Resources");
    for (std::int64_t i = 0; i < entries - 4; ++i) writeSizedFile(app + "/Contents/Resources/" + std::to_string(i), 0);
    return app;
}

TEST_F(ScanTest, BundleLargerThanTheBudgetLeavesLaterFoldersPartial) {
    const std::string app = bundleOfEntries(home / "Applications", SizeReader::kScanBudget + 1);
    entry("Application Support/org.example.foo");
    entry("Preferences/org.example.foo.plist", false);
    makeFolders(lib("Caches/org.example.foo"));
    const auto items = scanner.scan(app).items;
    ASSERT_EQ(items.size(), 4u);
    EXPECT_TRUE(items[0].sizeIsPartial);
    EXPECT_LE(items[0].bytes, appItem(app).bytes);
    EXPECT_EQ(items[1].url, lib("Application Support/org.example.foo"));
    EXPECT_EQ(items[1].bytes, 0);
    EXPECT_TRUE(items[1].sizeIsPartial);
    EXPECT_EQ(items[2], item("Preferences/org.example.foo.plist", Kind::preferences, Match::bundle, false));
    EXPECT_EQ(items[3].url, lib("Caches/org.example.foo"));
    EXPECT_EQ(items[3].bytes, 0);
    EXPECT_TRUE(items[3].sizeIsPartial);  // even an empty folder: the budget is spent
}

TEST_F(ScanTest, BundleOfExactlyTheBudgetIsMeasuredCompletely) {
    const std::string app = bundleOfEntries(home / "Applications", SizeReader::kScanBudget);
    entry("Application Support/org.example.foo");
    entry("Preferences/org.example.foo.plist", false);
    const auto items = scanner.scan(app).items;
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0], appItem(app));
    EXPECT_EQ(items[1].bytes, 0);
    EXPECT_TRUE(items[1].sizeIsPartial);
    EXPECT_EQ(items[2], item("Preferences/org.example.foo.plist", Kind::preferences, Match::bundle, false));
}

// What the bundle leaves of the budget goes to the first folder item, what
// that one leaves to the next, and so on; single files draw nothing.
TEST_F(ScanTest, TheBudgetLeftByTheBundleIsDrawnInTheOrderOfTheItems) {
    const std::string app = bundleOfEntries(home / "Applications", SizeReader::kScanBudget - 7);
    const auto fill = [this](const std::string& relative, int files) {
        for (int i = 0; i < files; ++i) writeSizedFile(lib(relative) + "/f" + std::to_string(i), 10);
    };
    fill("Application Support/org.example.foo", 5);  // fits: 2 left after it
    entry("Preferences/org.example.foo.plist", false);
    fill("Caches/org.example.foo", 4);               // 2 of its 4 entries
    fill("Containers/org.example.foo", 1);           // nothing left
    makeFolders(lib("Logs/org.example.foo"));        // empty, but nothing left
    entry("Cookies/org.example.foo.binarycookies", false);

    const auto items = scanner.scan(app).items;
    ASSERT_EQ(items.size(), 7u);
    EXPECT_EQ(items[0], appItem(app));
    const std::vector<std::pair<std::int64_t, bool>> sizes = {
        {50, false}, {kFileBytes, false}, {20, true}, {0, true}, {0, true}, {kFileBytes, false}};
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        EXPECT_EQ(items[i + 1].bytes, sizes[i].first) << items[i + 1].url;
        EXPECT_EQ(items[i + 1].sizeIsPartial, sizes[i].second) << items[i + 1].url;
    }
}

// ---- Refusals and cancellation ----

std::optional<UninstallError::Case> scanRefusal(const UninstallScanner& scanner, const std::string& path) {
    try {
        scanner.scan(path);
    } catch (const UninstallError& error) {
        return error.errorCase();
    }
    return std::nullopt;
}

TEST_F(ScanTest, RefusedBundlesThrowTheirError) {
    makeFolders(home / "Applications/Empty.app");
    const std::string trashed = makeBundle(home / ".Trash", "Foo.app", appInfo("Foo", kId));
    entry("Application Support/org.example.foo");
    EXPECT_EQ(scanRefusal(scanner, home / "Applications/Empty.app"), UninstallError::Case::invalidApplication);
    EXPECT_EQ(scanRefusal(scanner, trashed), UninstallError::Case::protectedApplication);
    EXPECT_EQ(scanRefusal(scanner, "Applications/Foo Tool.app"), UninstallError::Case::invalidApplication);
}

TEST_F(ScanTest, StopRequestedBeforeTheScanThrowsCancelled) {
    const std::string app = bundle();
    entry("Application Support/org.example.foo");
    std::stop_source source;
    source.request_stop();
    EXPECT_THROW(scanner.scan(app, source.get_token()), ScanCancelled);
    // Vetting comes first: a refused bundle is reported as such, not as cancelled.
    EXPECT_THROW(scanner.scan(home / "Applications/Missing.app", source.get_token()), UninstallError);
}

TEST_F(ScanTest, StopRequestedWhileTheBundleIsMeasuredThrowsCancelled) {
    const std::string app = bundle();
    entry("Application Support/org.example.foo");
    std::stop_source source;
    int foldersOpened = 0;
    // The walk asks before it opens each subfolder of the bundle: the stop
    // arrives in the middle of the bundle's measurement.
    const host::OpenFault stopOnFirstFolder = [&](const std::string&) {
        ++foldersOpened;
        source.request_stop();
        return 0;
    };
    EXPECT_THROW(scanner.scan(app, source.get_token(), stopOnFirstFolder), ScanCancelled);
    EXPECT_EQ(foldersOpened, 1);
}

TEST(ScanHome, WithoutAnAbsoluteHomeTheScanRefusesBeforeProbing) {
    TempHome home;
    const std::string app = makeBundle(home / "Applications", "Foo.app", appInfo("Foo", kId));
    for (const std::string given : {"", "relative/home", "."}) {
        SCOPED_TRACE("home \"" + given + "\"");
        const UninstallScanner scanner(given, home / "Own.app");
        EXPECT_EQ(scanner.home(), "");
        EXPECT_EQ(scanner.library(), "");
        std::vector<std::string> probed;
        try {
            scanner.scan(app, {}, {}, [&probed](const ProbeNote& note) { probed.push_back(note.path); });
            ADD_FAILURE() << "the scan went ahead";
        } catch (const MissingHomeFolder& error) {
            const std::string message = error.what();
            EXPECT_EQ(message.rfind("Cannot find the home folder: ", 0), 0u) << message;
            if (!given.empty()) {
                EXPECT_NE(message.find(given), std::string::npos) << message;
            }
        }
        EXPECT_TRUE(probed.empty());
        // The bundle itself can still be read: it was named by an absolute path.
        EXPECT_EQ(scanner.application(app).name, "Foo");
    }
}

}  // namespace
}  // namespace skarbo
