// Where an AppImage's leftovers are found: each exact location its id, its
// names and its file give in an XDG home, with the decoy beside each that
// must stay (a longer name, another file's MD5, a path that only starts
// with its path, a link); the folders no name may reach; and which items
// other applications, listed or installed for the system, share.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "engine/appimage/appimage_leftovers.h"
#include "engine/appimage/system_applications.h"
#include "engine/search/related_file_search.h"
#include "engine/size_reader.h"
#include "host/xdg/file_uri_hash.h"
#include "support/fixtures.h"

namespace skarbo {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using testing::makeFolders;
using testing::makeSymlink;
using testing::TempHome;
using testing::writeFile;
using Kind = ReviewItem::Kind;
using Match = ReviewItem::Match;

// An item as the tests compare it: where, what, and why it was found.
using Found = std::tuple<std::string, Kind, Match>;

class AppImageSearchTest : public ::testing::Test {
protected:
    TempHome home;
    const host::XdgBaseFolders xdg{home / "config", home / "share", home / "cache", home / "state"};

    std::string config(const std::string& relative) const { return xdg.config + "/" + relative; }
    std::string data(const std::string& relative) const { return xdg.data + "/" + relative; }
    std::string cache(const std::string& relative) const { return xdg.cache + "/" + relative; }
    std::string state(const std::string& relative) const { return xdg.state + "/" + relative; }
    std::string apps(const std::string& relative) const { return home / ("Applications/" + relative); }

    // An AppImage file and its record, as the reader makes it.
    InstalledApp appImage(const std::string& fileName, const std::string& name, std::optional<std::string> id,
                          AppImageIdentifiers ids = {}) const {
        const std::string path = apps(fileName);
        writeFile(path, "\x7f" "ELF AppImage");
        return {path, name, std::move(id), std::nullopt, *FileStamp::capture(path), AppFormat::appImage, ids};
    }
    InstalledApp foo() const {
        return appImage("Foo-1.0.AppImage", "Foo", "org.example.Foo",
                        {"org.example.Foo", std::nullopt, "foo-bin", "FooWindow"});
    }

    static std::string hashOf(const std::string& path) { return host::fileUriHash(path).value(); }

    static std::string desktopEntry(const std::string& exec, const std::string& extra = "") {
        return "[Desktop Entry]\nType=Application\nName=Some App\nExec=" + exec + "\n" + extra;
    }

    std::vector<ReviewItem> search(const InstalledApp& app, std::vector<ProbeNote>* notes = nullptr) const {
        std::vector<ReviewItem> items = {{app.url, Kind::application, app.stamp, Match::bundle, 0, false}};
        SizeReader reader;
        RelatedFileSearch search(app, home.library(), home / "Library/Application Support/org.skarbo.Skarbo",
                                 items, reader, {}, [notes](const ProbeNote& note) {
                                     if (notes) notes->push_back(note);
                                 });
        searchAppImageLeftovers(app, xdg, search);
        return items;
    }

    static std::vector<Found> found(const std::vector<ReviewItem>& items) {
        std::vector<Found> rows;
        for (std::size_t i = 1; i < items.size(); ++i) rows.emplace_back(items[i].url, items[i].kind, items[i].match);
        return rows;
    }
};

TEST_F(AppImageSearchTest, EveryLocationFindsItsItemAndLeavesTheDecoyBesideIt) {
    const InstalledApp app = foo();
    const std::string hash = hashOf(app.url);
    const std::string otherHash = hashOf(apps("Other.AppImage"));

    // The reverse-DNS id in each base folder, as a folder or a file; names
    // that only begin with it stay.
    for (const auto& base : {xdg.config, xdg.data, xdg.cache}) {
        writeFile(base + "/org.example.Foo/file", "x");
        writeFile(base + "/org.example.Foo.old/file", "x");
        writeFile(base + "/org.example.FooBar", "x");
    }
    writeFile(state("org.example.Foo"), "x");

    // Desktop entries that start this very file, quoted or through env, or
    // name it as TryExec; those that start a path that only begins with it,
    // or that open it as an argument of another program, or are a link, stay.
    writeFile(data("applications/foo.desktop"), desktopEntry("\"" + app.url + "\" %U"));
    writeFile(data("applications/env.desktop"), desktopEntry("env LC_ALL=C " + app.url));
    writeFile(data("applications/tryexec.desktop"), desktopEntry("foo-bin", "TryExec=" + app.url + "\n"));
    writeFile(data("applications/longer.desktop"), desktopEntry(app.url + ".old %U"));
    writeFile(data("applications/opener.desktop"), desktopEntry("xdg-open " + app.url));
    writeFile(data("applications/action.desktop"),
              desktopEntry("other", "[Desktop Action run]\nExec=" + app.url + "\n"));
    writeFile(home / "elsewhere/linked.desktop", desktopEntry(app.url));
    makeSymlink(home / "elsewhere/linked.desktop", data("applications/linked.desktop"));
    writeFile(config("autostart/foo.desktop"), desktopEntry(app.url));
    writeFile(config("autostart/foo-old.desktop"), desktopEntry(app.url + "-old"));

    // Files named with the MD5 of its file:// URI; another file's MD5, or the
    // MD5 followed by nothing, stays.
    writeFile(data("applications/appimagekit_" + hash + "-Foo.desktop"), desktopEntry("/elsewhere"));
    writeFile(data("applications/appimagekit_" + otherHash + "-Foo.desktop"), desktopEntry("/elsewhere"));
    writeFile(data("applications/appimagekit_" + hash + "-"), "x");
    writeFile(data("icons/hicolor/256x256/apps/appimagekit_" + hash + "_foo.png"), "png");
    writeFile(data("icons/hicolor/256x256/apps/appimagekit_" + otherHash + "_foo.png"), "png");
    writeFile(data("icons/hicolor/scalable/apps/appimagekit_" + hash + "_foo.svg"), "svg");
    writeFile(data("icons/hicolor/scalable/apps/appimagekit_" + hash + "-foo.svg"), "svg");
    writeFile(data("mime/packages/appimagekit_" + hash + "-x-foo.xml"), "<xml/>");
    writeFile(data("mime/packages/appimagekit_" + otherHash + "-x-foo.xml"), "<xml/>");
    writeFile(cache("thumbnails/large/" + hash + ".png"), "png");
    writeFile(cache("thumbnails/normal/" + hash + ".png"), "png");
    writeFile(cache("thumbnails/normal/" + otherHash + ".png"), "png");

    // Its portable-mode folders; those of a file whose name it begins with stay.
    makeFolders(apps("Foo-1.0.AppImage.home"));
    makeFolders(apps("Foo-1.0.AppImage.config"));
    makeFolders(apps("Foo-1.0.home"));

    // Its names as written and lowercased, its program's rc file; longer
    // names, and a link under its name, stay.
    writeFile(config("Foo/settings.ini"), "x");
    writeFile(data("foo/db"), "x");
    writeFile(cache("foowindow/blob"), "x");
    writeFile(state("foo-bin"), "x");
    writeFile(config("foo-binrc"), "x");
    writeFile(config("foo-binrc.bak"), "x");
    writeFile(config("Foo Extra/settings.ini"), "x");
    makeSymlink(config("Foo"), cache("FooWindow"));

    EXPECT_THAT(found(search(app)),
                ElementsAre(Found{config("org.example.Foo"), Kind::settings, Match::bundle},
                            Found{data("org.example.Foo"), Kind::data, Match::bundle},
                            Found{cache("org.example.Foo"), Kind::cache, Match::bundle},
                            Found{state("org.example.Foo"), Kind::state, Match::bundle},
                            Found{data("applications/env.desktop"), Kind::menuEntry, Match::bundle},
                            Found{data("applications/foo.desktop"), Kind::menuEntry, Match::bundle},
                            Found{data("applications/tryexec.desktop"), Kind::menuEntry, Match::bundle},
                            Found{config("autostart/foo.desktop"), Kind::autostartEntry, Match::bundle},
                            Found{data("applications/appimagekit_" + hash + "-Foo.desktop"), Kind::menuEntry,
                                  Match::bundle},
                            Found{data("icons/hicolor/256x256/apps/appimagekit_" + hash + "_foo.png"), Kind::icon,
                                  Match::bundle},
                            Found{data("icons/hicolor/scalable/apps/appimagekit_" + hash + "_foo.svg"), Kind::icon,
                                  Match::bundle},
                            Found{data("mime/packages/appimagekit_" + hash + "-x-foo.xml"), Kind::mimeType,
                                  Match::bundle},
                            Found{cache("thumbnails/large/" + hash + ".png"), Kind::thumbnail, Match::bundle},
                            Found{cache("thumbnails/normal/" + hash + ".png"), Kind::thumbnail, Match::bundle},
                            Found{apps("Foo-1.0.AppImage.home"), Kind::portableData, Match::bundle},
                            Found{apps("Foo-1.0.AppImage.config"), Kind::portableData, Match::bundle},
                            Found{config("Foo"), Kind::settings, Match::name},
                            Found{data("foo"), Kind::data, Match::name},
                            Found{cache("foowindow"), Kind::cache, Match::name},
                            Found{state("foo-bin"), Kind::state, Match::name},
                            Found{config("foo-binrc"), Kind::settings, Match::name}));
}

TEST_F(AppImageSearchTest, AFileWhosePathNeedsEncodingIsFoundByItsHash) {
    // A file whose path has a space, a non-ASCII letter and a "#" in it is
    // found by the name its URI gives (the encoding itself is the host's).
    const InstalledApp app = appImage("My Apps/Foo\u00e9#.AppImage", "Foo", std::nullopt);
    const std::string hash = hashOf(app.url);
    writeFile(cache("thumbnails/normal/" + hash + ".png"), "png");
    EXPECT_THAT(found(search(app)),
                ElementsAre(Found{cache("thumbnails/normal/" + hash + ".png"), Kind::thumbnail, Match::bundle}));
}

TEST_F(AppImageSearchTest, NoNameReachesTheDesktopsSharedFoldersOrThisProgramsOwn) {
    for (const auto& folder : {data("applications/x.desktop"), data("icons/hicolor/x"), data("Trash/files/x"),
                               data("flatpak/app/x"), cache("thumbnails/normal/x"), config("autostart/x"),
                               config("Skarbo/Skarbo.conf"), cache("skarbo/qmlcache/x"),
                               state("org.skarbo.Skarbo/x")})
        writeFile(folder, "x");
    writeFile(data("Keep/x"), "x");
    struct Case {
        const char* name;
        std::optional<std::string> id;
    };
    for (const Case& c : std::vector<Case>{{"Applications", std::nullopt},
                                           {"Icons", std::nullopt},
                                           {"Trash", std::nullopt},
                                           {"Flatpak", std::nullopt},
                                           {"Thumbnails", std::nullopt},
                                           {"Autostart", std::nullopt},
                                           {"Skarbo", std::nullopt},
                                           {"Other", "org.skarbo.Skarbo"}}) {
        SCOPED_TRACE(c.name);
        EXPECT_THAT(found(search(appImage(std::string(c.name) + ".AppImage", c.name, c.id))), IsEmpty());
    }
    // The same rule keeps a real folder of that kind: the fixture is sound.
    EXPECT_THAT(found(search(appImage("Keep.AppImage", "Keep", std::nullopt))),
                ElementsAre(Found{data("Keep"), Kind::data, Match::name}));
}

TEST_F(AppImageSearchTest, AFolderHoldingTheAppImageIsNotProposed) {
    // An AppImage kept below its own data folder, found by its name.
    const std::string path = data("foo/Foo.AppImage");
    writeFile(path, "\x7f" "ELF AppImage");
    const InstalledApp app{path, "foo", std::nullopt, std::nullopt, *FileStamp::capture(path), AppFormat::appImage,
                           AppImageIdentifiers{}};
    writeFile(cache("foo/x"), "x");
    std::vector<ProbeNote> notes;
    EXPECT_THAT(found(search(app, &notes)), ElementsAre(Found{cache("foo"), Kind::cache, Match::name}));
    bool heard = false;
    for (const auto& note : notes) heard = heard || (note.path == data("foo") && note.verdict == ProbeNote::Verdict::holdsBundle);
    EXPECT_TRUE(heard);
}

// ---- Shared items ----

class AppImageSharingTest : public AppImageSearchTest {
protected:
    testing::TempDir systemEntries;

    std::vector<ReviewItem> checked(const InstalledApp& app, const std::vector<InstalledApp>& listed,
                                    const std::vector<SystemApplication>& system = {}) const {
        std::vector<ReviewItem> items = search(app);
        checkAppImageSharing(app, items, xdg, listed, system);
        return items;
    }

    static const ReviewItem& at(const std::vector<ReviewItem>& items, const std::string& url) {
        for (const auto& item : items)
            if (item.url == url) return item;
        ADD_FAILURE() << "no item " << url;
        return items.front();
    }
};

TEST_F(AppImageSharingTest, TwoVersionsShareTheirIdAndNameItemsButNotTheirIntegrationFiles) {
    const InstalledApp oldFoo = foo();
    const InstalledApp newFoo = appImage("Foo-2.0.AppImage", "Foo", "org.example.Foo",
                                         {"org.example.Foo", std::nullopt, "foo-bin", "FooWindow"});
    const InstalledApp bar = appImage("Bar.AppImage", "Bar", "org.example.Bar");
    writeFile(config("org.example.Foo/settings"), "x");
    writeFile(cache("foowindow/x"), "x");
    writeFile(data("applications/foo.desktop"), desktopEntry(oldFoo.url));
    writeFile(data("icons/hicolor/64x64/apps/appimagekit_" + hashOf(oldFoo.url) + "_foo.png"), "png");
    makeFolders(apps("Foo-1.0.AppImage.home"));

    const auto items = checked(oldFoo, {bar, newFoo, oldFoo});
    ASSERT_EQ(items.size(), 6u);
    const std::vector<AppReference> newer = {{"Foo", newFoo.url}};
    EXPECT_EQ(at(items, config("org.example.Foo")).sharedWith, newer);
    EXPECT_EQ(at(items, cache("foowindow")).sharedWith, newer);
    for (const auto& own : {data("applications/foo.desktop"), apps("Foo-1.0.AppImage.home"),
                            data("icons/hicolor/64x64/apps/appimagekit_" + hashOf(oldFoo.url) + "_foo.png")}) {
        EXPECT_THAT(at(items, own).sharedWith, IsEmpty()) << own;
        EXPECT_TRUE(at(items, own).isPreselected()) << own;
    }
    EXPECT_FALSE(at(items, config("org.example.Foo")).isPreselected());
}

TEST_F(AppImageSharingTest, ABundleOfTheSameApplicationClaimsByTheSameRules) {
    const InstalledApp app = foo();
    writeFile(data("org.example.Foo/x"), "x");
    writeFile(config("foo/x"), "x");
    const InstalledApp bundle{home / "Applications/Foo Tool.app", "Foo Tool", "org.example.Foo", "1.0",
                              FileStamp{1, 2, 0040000, 0}};
    const InstalledApp named{home / "Applications/FOO.app", "Something", std::nullopt, "1.0",
                             FileStamp{1, 3, 0040000, 0}};
    const auto items = checked(app, {bundle, named});
    EXPECT_EQ(at(items, data("org.example.Foo")).sharedWith, (std::vector<AppReference>{{"Foo Tool", bundle.url}}));
    // The bundle's file name, lowercased, is one of its names.
    EXPECT_EQ(at(items, config("foo")).sharedWith, (std::vector<AppReference>{{"Something", named.url}}));
}

TEST_F(AppImageSharingTest, SystemDesktopEntriesClaimTheNameAndIdItemsTheirKeysGive) {
    const InstalledApp app = foo();
    writeFile(config("org.example.Foo/x"), "x");
    writeFile(config("Foo/x"), "x");
    writeFile(config("foo/x"), "x");
    writeFile(cache("foowindow/x"), "x");
    writeFile(config("foo-binrc"), "x");
    writeFile(data("applications/foo.desktop"), desktopEntry(app.url));

    const std::string folder = systemEntries.path();
    // The system's own Foo: its id, its program and its window class.
    writeFile(folder + "/org.example.Foo.desktop",
              "[Desktop Entry]\nName=Foo Player\nExec=/usr/bin/foo-bin %F\nStartupWMClass=FooWindow\n");
    // Only its Name, in other letter case.
    writeFile(folder + "/classic.desktop", "[Desktop Entry]\nName=FOO\nExec=classic\n");
    // Another application, which claims nothing.
    writeFile(folder + "/bar.desktop", "[Desktop Entry]\nName=Bar\nExec=bar\n");
    // This very AppImage installed for the system: not another application.
    writeFile(folder + "/integrated.desktop", "[Desktop Entry]\nName=Foo\nExec=" + app.url + "\n");
    // Not a desktop entry, and a link: neither is read.
    writeFile(folder + "/notes.txt", "[Desktop Entry]\nName=Foo\n");
    writeFile(home / "elsewhere/Foo.desktop", "[Desktop Entry]\nName=Foo\n");
    makeSymlink(home / "elsewhere/Foo.desktop", folder + "/linked.desktop");

    const auto system = readSystemApplications({folder, home / "missing"}, app.url);
    ASSERT_EQ(system.size(), 3u);
    const auto items = checked(app, {}, system);
    const AppReference player{"Foo Player", folder + "/org.example.Foo.desktop"};
    const AppReference classic{"FOO", folder + "/classic.desktop"};
    EXPECT_EQ(at(items, config("org.example.Foo")).sharedWith, std::vector<AppReference>{player});
    // Names compare exactly: "FOO" lowercased reaches "foo", not "Foo".
    EXPECT_EQ(at(items, config("foo")).sharedWith, std::vector<AppReference>{classic});
    EXPECT_THAT(at(items, config("Foo")).sharedWith, IsEmpty());
    EXPECT_EQ(at(items, cache("foowindow")).sharedWith, std::vector<AppReference>{player});
    EXPECT_EQ(at(items, config("foo-binrc")).sharedWith, std::vector<AppReference>{player});
    EXPECT_THAT(at(items, data("applications/foo.desktop")).sharedWith, IsEmpty());
}

TEST_F(AppImageSharingTest, AnIntegrationFileIsNeverSharedWhateverItsPath) {
    // Even an item at a path another application's name reaches stays this
    // file's own when it was found as one of its integration files.
    const InstalledApp app = foo();
    const InstalledApp other = appImage("Menu.AppImage", "menu", std::nullopt);
    std::vector<ReviewItem> items = {
        {app.url, Kind::application, app.stamp, Match::bundle, 0, false},
        {config("menu"), Kind::menuEntry, app.stamp, Match::bundle, 0, false},
        {data("menu"), Kind::data, app.stamp, Match::name, 0, false},
    };
    checkAppImageSharing(app, items, xdg, std::vector<InstalledApp>{other}, {});
    EXPECT_THAT(items[1].sharedWith, IsEmpty());
    EXPECT_EQ(items[2].sharedWith, (std::vector<AppReference>{{"menu", other.url}}));
}

}  // namespace
}  // namespace skarbo
