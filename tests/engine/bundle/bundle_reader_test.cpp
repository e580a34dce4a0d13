/*
 * Tests which application bundles UninstallScanner accepts, what it reports for them and which
 * error case it refuses the others with. A typical test lays out folders in a temporary directory,
 * sends paths through refusal() and compares the outcome, where std::nullopt means the bundle was
 * accepted. The fixture supplies a scanner tied to a temporary home; tests that need another home
 * or another own bundle build their own scanner. Refusals come in two kinds: invalidApplication
 * for something that is not a usable bundle, and protectedApplication for one whose place,
 * identity or flags forbid removal.
 */
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <climits>
#include <optional>
#include <string>

#include "engine/uninstall_scanner.h"
#include "support/fixtures.h"

namespace skarbo {
namespace {

using testing::appInfo;
using testing::encodePlist;
using testing::makeBundle;
using testing::makeFolders;
using testing::makeSymlink;
using testing::PlistDict;
using testing::PlistFormat;
using testing::ScopedEnv;
using testing::ScopedImmutable;
using testing::TempDir;
using testing::TempHome;
using testing::writeFile;
using Case = UninstallError::Case;

// The error application(at:) throws for `path`, or nothing when it accepts it.
std::optional<Case> refusal(const UninstallScanner& scanner, const std::string& path) {
    try {
        // The returned application is dropped, as only the outcome matters here. Only
        // UninstallError is caught, so an exception of another type leaves this function and fails
        // the test instead of passing for a refusal.
        scanner.application(path);
    } catch (const UninstallError& error) {
        return error.errorCase();
    }
    return std::nullopt;
}

// A home with its freedesktop trash at the default place, and a scanner
// whose own bundle is "Own.app" in it.
class BundleReaderTest : public ::testing::Test {
protected:
    // Members are initialised in this order, and both later ones use home, so it has to stay
    // first.
    TempHome home;
    // Set before the scanner is constructed, so a value from the developer's own environment
    // cannot move the trash these tests expect under the home.
    ScopedEnv xdg{"XDG_DATA_HOME", home / ".local/share"};
    // The fixture does not create Own.app, so the scanner has to accept an own bundle path at
    // which nothing exists.
    UninstallScanner scanner{home.path(), home / "Own.app"};
};

// ---- Reading the information property list ----

struct InfoCase {
    // One row of the table: a property list and a bundle folder name go in, and either a refusal
    // or the reported fields come out. When error is set, the fields after it are not compared.
    std::string what;
    PlistDict info;
    // The folder name with its extension. It is an input in its own right, because the extension
    // decides acceptance and the rest is the last fallback for the name.
    const char* bundleName;
    std::optional<Case> error = {};  // or, when accepted:
    std::string name = {};
    // An empty value here and in version is itself an expectation: the application must be
    // accepted and report none.
    std::optional<std::string> identifier = {};
    std::optional<std::string> version = {};
};

// Returns a changed copy, since info is taken by value and the caller's list stays as it was. An
// existing key keeps its position and gets the new value; a key not found is appended.
PlistDict with(PlistDict info, const std::string& key, testing::PlistValue value) {
    for (auto& [k, v] : info)
        if (k == key) {
            // Moving from value inside the loop is fine because the function returns at once, so
            // it is not used a second time.
            v = std::move(value);
            return info;
        }
    info.emplace_back(key, std::move(value));
    return info;
}

// Also works on a copy. Entries with that key are all removed, and a key that is not there leaves
// the list unchanged.
PlistDict without(PlistDict info, const std::string& key) {
    std::erase_if(info, [&key](const auto& entry) { return entry.first == key; });
    return info;
}

// The valid baseline from which the table rows are derived through with() and without(), so a
// refusal or a changed field can be put down to what the row altered.
const PlistDict kFoo = appInfo("Foo", "org.example.Foo", "1.2.3");

std::vector<InfoCase> infoCases() {
    // The name comes from the display name, then CFBundleName, then the folder name without its
    // extension; a value that is not a string or holds only spaces and tabs is passed over. So "My
    // Foo .app" without name keys gives "My  Foo ", with its inner and trailing spaces kept. A
    // chosen value is reported untrimmed, as " Foo " shows.
    std::vector<InfoCase> cases = {
        {"complete", kFoo, "Foo.app", {}, "Foo", "org.example.Foo", "1.2.3"},
        {"package type missing", without(kFoo, "CFBundlePackageType"), "Foo.app", Case::invalidApplication},
        {"framework package type", with(kFoo, "CFBundlePackageType", "FMWK"), "Foo.app", Case::invalidApplication},
        {"package type in lower case", with(kFoo, "CFBundlePackageType", "appl"), "Foo.app", Case::invalidApplication},
        {"package type not a string", with(kFoo, "CFBundlePackageType", 1), "Foo.app", Case::invalidApplication},
        {"display name preferred", with(kFoo, "CFBundleDisplayName", "Foo Deluxe"), "Foo.app", {}, "Foo Deluxe",
         "org.example.Foo", "1.2.3"},
        {"blank display name", with(kFoo, "CFBundleDisplayName", "   "), "Foo.app", {}, "Foo", "org.example.Foo",
         "1.2.3"},
        {"tab display name", with(kFoo, "CFBundleDisplayName", " \t "), "Foo.app", {}, "Foo", "org.example.Foo",
         "1.2.3"},
        {"line break is not white space", with(kFoo, "CFBundleDisplayName", "\n"), "Foo.app", {}, "\n",
         "org.example.Foo", "1.2.3"},
        {"display name not a string", with(kFoo, "CFBundleDisplayName", 7), "Foo.app", {}, "Foo", "org.example.Foo",
         "1.2.3"},
        {"padded name kept as written", with(kFoo, "CFBundleDisplayName", " Foo "), "Foo.app", {}, " Foo ",
         "org.example.Foo", "1.2.3"},
        {"no name keys", without(kFoo, "CFBundleName"), "My  Foo .app", {}, "My  Foo ", "org.example.Foo", "1.2.3"},
        {"blank names fall back to folder", with(with(kFoo, "CFBundleName", " "), "CFBundleDisplayName", ""),
         "Bar.app", {}, "Bar", "org.example.Foo", "1.2.3"},
        {"identifier with hyphen and digits", with(kFoo, "CFBundleIdentifier", "com.example-2.Foo-3"), "Foo.app", {},
         "Foo", "com.example-2.Foo-3", "1.2.3"},
        {"version as written", with(kFoo, "CFBundleShortVersionString", " 2.0 (beta) "), "Foo.app", {}, "Foo",
         "org.example.Foo", " 2.0 (beta) "},
        {"version not a string", with(kFoo, "CFBundleShortVersionString", 2), "Foo.app", {}, "Foo",
         "org.example.Foo", std::nullopt},
        {"version missing", without(kFoo, "CFBundleShortVersionString"), "Foo.app", {}, "Foo", "org.example.Foo",
         std::nullopt},
        {"upper-case extension", kFoo, "Foo.APP", {}, "Foo", "org.example.Foo", "1.2.3"},
        {"mixed-case extension", kFoo, "Foo.aPp", {}, "Foo", "org.example.Foo", "1.2.3"},
        {"not an app extension", kFoo, "Foo.bundle", Case::invalidApplication},
        {"no extension", kFoo, "Foo", Case::invalidApplication},
    };
    // Identifiers that fail the identifier test leave the application without one.
    for (const char* bad : {"org.example_app", "org.ex\xC3\xA4mple", "org/example", "..", ".", "", "org example",
                            "org.example.Foo\t"})
        cases.push_back({"dropped identifier \"" + std::string(bad) + "\"", with(kFoo, "CFBundleIdentifier", bad), "Foo.app", {}, "Foo",
                         std::nullopt, "1.2.3"});
    // A value of the wrong type is treated like a malformed string: the identifier is dropped and
    // the bundle still accepted. The package type is stricter, since there a wrong type refuses
    // the whole bundle.
    cases.push_back({"identifier not a string", with(kFoo, "CFBundleIdentifier", true), "Foo.app", {}, "Foo",
                     std::nullopt, "1.2.3"});
    return cases;
}

TEST_F(BundleReaderTest, InformationPropertyListCases) {
    // The whole table runs once per encoding, because the result must not depend on how the
    // property list was stored.
    for (const auto format : {PlistFormat::xml, PlistFormat::binary}) {
        for (const auto& c : infoCases()) {
            SCOPED_TRACE(c.what + (format == PlistFormat::xml ? " (XML)" : " (binary)"));
            // A new folder for each row, since most rows use the same name, Foo.app, and would
            // otherwise land on top of each other.
            TempDir dir;
            const std::string bundle = makeBundle(dir.path(), c.bundleName, c.info, format);
            if (c.error) {
                // Both sides are optionals, so a bundle that is wrongly accepted yields
                // std::nullopt and fails the comparison.
                EXPECT_EQ(refusal(scanner, bundle), c.error);
                continue;
            }
            // Declared outside the macro, which runs its statement in a block of its own; the
            // checks below need the value afterwards.
            InstalledApp app;
            ASSERT_NO_THROW(app = scanner.application(bundle));
            EXPECT_EQ(app.url, bundle);
            EXPECT_EQ(app.name, c.name);
            EXPECT_EQ(app.bundleIdentifier, c.identifier);
            EXPECT_EQ(app.version, c.version);
            // Nothing changes the bundle between the scan and this capture, so the two stamps have
            // to be equal.
            EXPECT_EQ(app.stamp, FileStamp::capture(bundle));
        }
    }
}

TEST_F(BundleReaderTest, UnreadableInformationIsInvalidNotACrash) {
    // Both encodings start out valid, so in the truncated entries the cut is the only thing wrong.
    const std::string xml = encodePlist(kFoo, PlistFormat::xml);
    const std::string binary = encodePlist(kFoo, PlistFormat::binary);
    // Kept as an array because the text begins with a zero byte: a std::string made from a plain
    // pointer would stop there and be empty. Using sizeof minus one keeps the zero and leaves out
    // the terminator.
    static constexpr char kGarbage[] = "\x00\x01\x02 not a property list \xfe";
    // The entries fail at different depths. A binary property list is located through the trailer
    // at its end, so losing one byte is enough to spoil it, while the XML array parses well but
    // its root is not a dictionary.
    const std::vector<std::pair<const char*, std::string>> contents = {
        {"truncated XML", xml.substr(0, xml.size() / 2)},
        {"truncated binary", binary.substr(0, binary.size() / 2)},
        {"binary without its trailer", binary.substr(0, binary.size() - 1)},
        {"binary magic then garbage", "bplist00" + std::string(64, '\xff')},
        {"garbage", std::string(kGarbage, sizeof kGarbage - 1)},
        {"XML of an array",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><array><string>APPL</string>"
         "</array></plist>\n"},
        {"XML with an unclosed dict", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>CFBundlePackageType"
                                      "</key><string>APPL</string>"},
        {"empty file", ""},
    };
    for (const auto& [what, bytes] : contents) {
        SCOPED_TRACE(what);
        TempDir dir;
        // A complete bundle is made first and only its Info.plist overwritten, so the refusal
        // cannot come from a missing folder.
        const std::string bundle = makeBundle(dir.path(), "Foo.app", kFoo);
        writeFile(bundle + "/Contents/Info.plist", bytes);
        EXPECT_EQ(refusal(scanner, bundle), Case::invalidApplication);
    }

    TempDir dir;
    // Here Info.plist does not exist at all.
    makeFolders(dir / "Empty.app/Contents");
    EXPECT_EQ(refusal(scanner, dir / "Empty.app"), Case::invalidApplication);
    // Here Info.plist is a folder. On Linux a folder can be opened for reading and fails only at
    // the read, so both steps need their errors handled.
    makeFolders(dir / "Odd.app/Contents/Info.plist");
    EXPECT_EQ(refusal(scanner, dir / "Odd.app"), Case::invalidApplication);
}

TEST_F(BundleReaderTest, APlainFileOrMissingPathIsInvalid) {
    TempDir dir;
    // The file holds a valid property list, so it is refused for not being a folder and not for
    // its content.
    writeFile(dir / "Foo.app", encodePlist(kFoo, PlistFormat::xml));
    EXPECT_EQ(refusal(scanner, dir / "Foo.app"), Case::invalidApplication);
    EXPECT_EQ(refusal(scanner, dir / "Missing.app"), Case::invalidApplication);
    // Foo.app is a plain file, so nothing can exist below it. The answer is still
    // protectedApplication, which shows that nesting is judged from the path before the disk
    // matters.
    EXPECT_EQ(refusal(scanner, dir / "Foo.app/Inner.app"), Case::protectedApplication);  // nested comes first
    EXPECT_EQ(refusal(scanner, ""), Case::invalidApplication);
}

TEST_F(BundleReaderTest, RelativePathIsInvalidEvenWhenItNamesABundleHere) {
    TempDir dir;
    // The bundle is real and valid, so both spellings below would lead to it if relative paths
    // were resolved.
    makeBundle(dir.path(), "Foo.app", kFoo);
    char previous[PATH_MAX];
    ASSERT_NE(::getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(::chdir(dir.path().c_str()), 0);
    // The working directory belongs to the whole process. Results are therefore stored and
    // compared only after it has been restored, so a failed comparison cannot leave later tests in
    // this folder.
    const auto plain = refusal(scanner, "Foo.app");
    const auto dotted = refusal(scanner, "./Foo.app");
    ASSERT_EQ(::chdir(previous), 0);
    EXPECT_EQ(plain, Case::invalidApplication);
    EXPECT_EQ(dotted, Case::invalidApplication);
}

TEST_F(BundleReaderTest, UrlIsTheStandardizedPath) {
    TempDir dir;
    const std::string bundle = makeBundle(dir / "Apps", "Foo.app", kFoo);
    // The test does not create Sub, and the kernel would fail to resolve the last spelling. Its
    // acceptance shows that ".." is removed from the text of the path before the disk is
    // consulted.
    for (const std::string& spelled : {dir / "Apps/Foo.app/", dir / "Apps/./Foo.app", dir / "Apps//Foo.app",
                                       dir / "Apps/Sub/../Foo.app"}) {
        SCOPED_TRACE(spelled);
        InstalledApp app;
        ASSERT_NO_THROW(app = scanner.application(spelled));
        EXPECT_EQ(app.url, bundle);
    }
}

// ---- Where the bundle lies ----

TEST_F(BundleReaderTest, ReachedThroughASymbolicLinkIsProtected) {
    TempDir dir;
    const std::string real = makeBundle(dir / "Real", "Foo.app", kFoo);
    makeSymlink(real, dir / "Link.app");
    makeSymlink(dir / "Real", dir / "Linked folder");

    // The same bundle is accepted at its real path, so the refusals that follow are caused by the
    // links alone.
    EXPECT_EQ(refusal(scanner, real), std::nullopt);
    // In this path the last component is the link; in the next one it is a parent folder.
    EXPECT_EQ(refusal(scanner, dir / "Link.app"), Case::protectedApplication);
    EXPECT_EQ(refusal(scanner, dir / "Linked folder/Foo.app"), Case::protectedApplication);
    makeSymlink(dir / "nowhere", dir / "Dangling.app");
    // Only a refusal is required here, not a particular case, because a link and a missing target
    // are each reason enough.
    EXPECT_TRUE(refusal(scanner, dir / "Dangling.app").has_value());
}

TEST_F(BundleReaderTest, NestedBundlesAreProtected) {
    TempDir dir;
    const std::string outer = makeBundle(dir.path(), "Outer.app", kFoo);
    const std::string helper = makeBundle(outer + "/Contents/Helpers", "Helper.app", appInfo("Helper", "org.ex.H"));
    // Several folders lie between this bundle and Outer.app, so looking at the direct parent alone
    // would not find the nesting.
    const std::string deep = makeBundle(outer + "/Contents/Frameworks/X.framework/Versions/A", "Deep.app",
                                        appInfo("Deep", "org.ex.D"));
    // A folder whose name ends in ".APP" counts, whatever it holds.
    const std::string inPlainFolder = makeBundle(dir / "Stuff.APP", "Inner.app", appInfo("Inner", "org.ex.I"));

    // Containing other bundles does not count against the outer one.
    EXPECT_EQ(refusal(scanner, outer), std::nullopt);
    EXPECT_EQ(refusal(scanner, helper), Case::protectedApplication);
    EXPECT_EQ(refusal(scanner, deep), Case::protectedApplication);
    EXPECT_EQ(refusal(scanner, inPlainFolder), Case::protectedApplication);
}

TEST_F(BundleReaderTest, BundlesInATrashAreProtected) {
    // An ordinary temporary folder that stands in for a volume. It is not a mount point, so the
    // volume trashes below have to be recognised by their folder names.
    TempDir volume;
    const std::vector<std::string> trashed = {
        home / ".Trash/Foo.app",
        home / ".Trash/Some folder/Foo.app",
        home / ".local/share/Trash/files/Foo.app",
        volume / ".Trashes/501/Foo.app",
        volume / ".TRASHES/Foo.app",
        volume / ".Trash-1000/files/Foo.app",
        volume / ".Trash/1000/files/Foo.app",
    };
    for (const auto& path : trashed) {
        SCOPED_TRACE(path);
        // The parent is everything before the last slash: for ".Trash-1000/files/Foo.app" the
        // bundle is made in ".Trash-1000/files".
        makeBundle(path.substr(0, path.rfind('/')), "Foo.app", kFoo);
        EXPECT_EQ(refusal(scanner, path), Case::protectedApplication);
    }
    // Folders that only look like trash folders are ordinary.
    for (const std::string folder : {"Trash", ".Trashcan", ".Trash-backup", ".Trash-", "Trash-1000"}) {
        // Each name misses in one respect: "Trash" and "Trash-1000" lack the dot, ".Trashcan" runs
        // on, and ".Trash-" and ".Trash-backup" have no number after the hyphen.
        SCOPED_TRACE(folder);
        const std::string bundle = makeBundle(volume / folder, "Foo.app", kFoo);
        EXPECT_EQ(refusal(scanner, bundle), std::nullopt);
    }
}

TEST(BundleReader, TrashFoldersFollowTheHomeAsResolved) {
    TempDir dir;
    makeFolders(dir / "real home/Library");
    makeSymlink(dir / "real home", dir / "home link");
    // Has to be set before the scanner is constructed on the next line.
    ScopedEnv xdg("XDG_DATA_HOME", dir / "data");
    const UninstallScanner scanner(dir / "home link", dir / "Own.app");
    // The home is stored with its link resolved. Bundle paths in "real home" would not match the
    // spelling "home link", and the home's trash would go unnoticed.
    EXPECT_EQ(scanner.home(), dir / "real home");

    const std::string inHomeTrash = makeBundle(dir / "real home/.Trash", "Foo.app", kFoo);
    const std::string inDataTrash = makeBundle(dir / "data/Trash/files", "Foo.app", kFoo);
    // The default place of the freedesktop trash is not special once
    // $XDG_DATA_HOME moves it.
    const std::string inDefaultPlace = makeBundle(dir / "real home/.local/share/Trash/files", "Foo.app", kFoo);
    EXPECT_EQ(refusal(scanner, inHomeTrash), Case::protectedApplication);
    EXPECT_EQ(refusal(scanner, inDataTrash), Case::protectedApplication);
    EXPECT_EQ(refusal(scanner, inDefaultPlace), std::nullopt);
}

TEST_F(BundleReaderTest, ProtectedRootsByPathAlone) {
    // Nothing is created here: protected paths are refused before the file
    // system is asked, and the others fail later because they do not exist.
    for (const char* path : {"/System/Applications/Calculator.app", "/SYSTEM/Applications/X.app", "/System/X.app",
                             "/usr/local/Tool.app", "/USR/Tool.app", "/bin/X.app", "/sbin/X.app",
                             "/Library/Apple/X.app", "/library/apple/System/X.app", "/private/etc/X.app",
                             "/private/var/db/X.app", "/private/var/root/X.app"}) {
        // Rows such as "/SYSTEM" and "/library/apple" show that the comparison ignores case.
        EXPECT_EQ(refusal(scanner, path), Case::protectedApplication) << path;
    }
    // Near misses of the protected roots. "/usrlocal" begins with the letters of "/usr" but is
    // another folder, so a match has to end at a slash; "/private/var" itself is open, while its
    // db and root folders are protected.
    for (const char* path : {"/usrlocal/Tool.app", "/Library/Foo.app", "/Systemic/X.app", "/Library/Applex/X.app",
                             "/private/etcetera/X.app", "/private/var/X.app"}) {
        // The expected case depends on the path being absent. If one of them exists, the test is
        // skipped from here on.
        if (::access(path, F_OK) == 0) GTEST_SKIP() << path << " exists on this machine";
        EXPECT_EQ(refusal(scanner, path), Case::invalidApplication) << path;
    }
}

// ---- This program's own bundle ----

TEST(BundleReader, OwnBundleIsProtectedByItsResolvedPath) {
    TempDir dir;
    const std::string own = makeBundle(dir / "Apps", "Skarbo.app", appInfo("Skarbo", "org.skarbo.Skarbo"));
    const std::string other = makeBundle(dir / "Apps", "Other.app", kFoo);
    makeSymlink(dir / "Apps", dir / "Apps link");

    const UninstallScanner byPath(dir.path(), own);
    EXPECT_EQ(refusal(byPath, own), Case::protectedApplication);
    // A neighbour in the same folder is accepted, so the protection covers the bundle and not the
    // folder around it.
    EXPECT_EQ(refusal(byPath, other), std::nullopt);

    // Given through a link, the own bundle is still recognised at its real path.
    const UninstallScanner byLink(dir.path(), dir / "Apps link/Skarbo.app");
    // The link in the given path is resolved at construction, which is why the comparison with the
    // real path below can succeed.
    EXPECT_EQ(byLink.ownBundle(), own);
    EXPECT_EQ(refusal(byLink, own), Case::protectedApplication);
}

TEST(BundleReader, OwnBundleIsProtectedUnderAnotherPathByItsStamp) {
    TempDir dir;
    const std::string own = makeBundle(dir / "Apps", "Skarbo.app", appInfo("Skarbo", "org.skarbo.Skarbo"));
    // A bind mount needs an existing folder to be mounted on.
    makeFolders(dir / "Elsewhere/Copy.app");
    // A bind mount shows the same folder under a second path without a symbolic link, so resolving
    // the path does not lead back to own and only the stamp can tell. Mounting needs privileges,
    // hence the skip.
    if (::mount(own.c_str(), (dir / "Elsewhere/Copy.app").c_str(), nullptr, MS_BIND, nullptr) != 0)
        GTEST_SKIP() << "cannot bind-mount here";
    const UninstallScanner scanner(dir.path(), own);
    // The control: its own bundle does not exist, so the mounted copy is foreign to it and must be
    // accepted.
    const UninstallScanner stranger(dir.path(), dir / "Apps/Nothing.app");
    // Both results are taken while the mount exists and compared only after it has been detached.
    const auto ownRefusal = refusal(scanner, dir / "Elsewhere/Copy.app");
    const auto strangerRefusal = refusal(stranger, dir / "Elsewhere/Copy.app");
    ::umount2((dir / "Elsewhere/Copy.app").c_str(), MNT_DETACH);

    EXPECT_EQ(ownRefusal, Case::protectedApplication);
    EXPECT_EQ(strangerRefusal, std::nullopt);
}

TEST_F(BundleReaderTest, RestrictedBundleIsProtected) {
    TempDir dir;
    const std::string bundle = makeBundle(dir.path(), "Foo.app", kFoo);
    // Applied after the bundle is written, since an immutable folder takes no new entries. Being
    // declared after dir, it is also destroyed first.
    ScopedImmutable immutable(bundle);
    if (!immutable.applied()) GTEST_SKIP() << "the file system cannot mark folders immutable";
    EXPECT_EQ(refusal(scanner, bundle), Case::protectedApplication);
}

}  // namespace
}  // namespace skarbo
