/*
 * Builds small AppImages in temporary folders and checks what the reader takes from them: type,
 * desktop entry, metainfo id and icon. A test describes the packed files and links in an
 * AppImageLayout, makeAppImage turns that into a file, and readAppImageFile and
 * readAppImageIconFile read it back independently of each other. Damaged input still has to give a
 * successful result that carries the type alone, whereas a path that is itself a symlink fails
 * outright. The later tests skip the image and feed bytes or text straight to elfEnd,
 * parseDesktopEntry and metainfoId.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "host/appimage/appimage_contents.h"
#include "host/xdg/desktop_entry.h"
#include "host/appimage/elf_layout.h"
#include "host/appimage/metainfo.h"
#include "support/appimage_builder.h"
#include "support/fixtures.h"

namespace skarbo::host {
namespace {

using testing::AppImageLayout;
using testing::TempDir;

// The XML declaration precedes the svg element, so recognising this as SVG means looking past the
// first bytes.
constexpr const char* kSvg = "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\"/>\n";

// The layout real AppImages have: the desktop entry and icon at the root,
// .DirIcon a link to the icon, the metainfo under usr/share/metainfo.
AppImageLayout realLayout(const std::string& compressor) {
    AppImageLayout layout;
    layout.compressor = compressor;
    // The action group at the end repeats Name and Exec on purpose: a parser that ran across group
    // headers would report "New Window" and "other" instead of the application's own values.
    layout.files["org.example.Tool.desktop"] = testing::desktopEntry(
        "Tool", "env TOOL_MODE=1 tool-bin %U",
        "Name[de]=Werkzeug\nStartupWMClass=ToolWindow\nX-AppImage-Version=2.4.1\n"
        "[Desktop Action New]\nName=New Window\nExec=other\n");
    layout.files["tool.png"] = testing::tinyPng();
    layout.files["usr/bin/tool-bin"] = "#!/bin/sh\n";
    layout.files["usr/share/metainfo/org.example.Tool.appdata.xml"] = testing::metainfoXml("org.example.Tool");
    layout.links[".DirIcon"] = "tool.png";
    layout.links["AppRun"] = "usr/bin/tool-bin";
    return layout;
}

TEST(AppImageReader, ReadsTheIdentityOfARealLayoutInEveryCompressor) {
    // realLayout also carries a German name, so the locale is pinned to keep the expected "Tool"
    // independent of the machine running the test.
    testing::ScopedEnv language("LANGUAGE", "");
    testing::ScopedEnv all("LC_ALL", "C");
    for (const char* compressor : {"gzip", "xz", "zstd", "lz4"}) {
        SCOPED_TRACE(compressor);
        TempDir dir;
        const auto path = testing::makeAppImage(dir / "Tool.AppImage", realLayout(compressor));
        const auto contents = readAppImageFile(path);
        ASSERT_TRUE(contents.ok());
        EXPECT_EQ(contents->type, AppImageType::type2);
        EXPECT_EQ(contents->desktopFileName, "org.example.Tool.desktop");
        ASSERT_TRUE(contents->desktopEntry);
        EXPECT_EQ(contents->desktopEntry->name, "Tool");
        EXPECT_EQ(contents->desktopEntry->exec, "env TOOL_MODE=1 tool-bin %U");
        EXPECT_EQ(contents->desktopEntry->startupWMClass, "ToolWindow");
        EXPECT_EQ(contents->desktopEntry->appImageVersion, "2.4.1");
        // realLayout adds no Icon line itself; the value comes from the text that
        // testing::desktopEntry writes.
        EXPECT_EQ(contents->desktopEntry->icon, "tool");
        EXPECT_EQ(contents->metainfoId, "org.example.Tool");
        // In this layout .DirIcon is a link to tool.png, so getting the exact PNG bytes back shows
        // that the link was followed inside the image.
        const auto icon = readAppImageIconFile(path);
        ASSERT_TRUE(icon);
        EXPECT_EQ(icon->format, AppImageIcon::Format::png);
        EXPECT_EQ(icon->bytes, testing::tinyPng());
    }
}

TEST(AppImageReader, NameFollowsTheUsersLocale) {
    TempDir dir;
    const auto path = testing::makeAppImage(dir / "Tool.AppImage", realLayout("gzip"));
    testing::ScopedEnv all("LC_ALL", "");
    // The entry has Name[de] but no Name[de_DE], so "Werkzeug" is found only by falling back from
    // the full locale to its language.
    testing::ScopedEnv language("LANGUAGE", "de_DE");
    const auto contents = readAppImageFile(path);
    ASSERT_TRUE(contents.ok() && contents->desktopEntry);
    EXPECT_EQ(contents->desktopEntry->name, "Werkzeug");
}

TEST(AppImageReader, UnreadableImagesGiveTheirTypeAlone) {
    TempDir dir;
    const std::string image = testing::squashfsImage(realLayout("gzip"));
    // mksquashfs pads the image; its super block tells how much is used.
    std::uint64_t used = 0;
    // The used size is a 64-bit little-endian number at byte 40 of the squashfs super block. Going
    // through unsigned char matters: a byte of 0x80 or more in a signed char would be
    // sign-extended and set all the higher bits.
    for (std::size_t i = 0; i < 8; ++i) used |= std::uint64_t{static_cast<unsigned char>(image[40 + i])} << (8 * i);
    // Confirms that there is padding. A cut inside the padding would leave the data whole, which
    // is why the truncated case below halves the used size and not the file size.
    ASSERT_LT(used, image.size());
    struct Case {
        const char* what;
        std::string bytes;
        AppImageType type;
    };
    // The squashfs super block is 96 bytes long, so the second case destroys exactly that and
    // keeps the rest. The last two AppImage headers differ from a valid one in the type number
    // alone, and the plain text begins with the magic's letters but has no ELF header around them.
    const Case cases[] = {
        {"a truncated image", testing::appImageRuntime() + image.substr(0, used / 2), AppImageType::type2},
        {"an image with its super block overwritten",
         testing::appImageRuntime() + std::string(96, '\xff') + image.substr(96), AppImageType::type2},
        {"the runtime alone", testing::appImageRuntime(), AppImageType::type2},
        {"a type 1 header", testing::appImageRuntime(1) + image, AppImageType::type1},
        {"an ELF without the magic", testing::appImageRuntime(0) + image, AppImageType::none},
        {"an unknown type number", testing::appImageRuntime(3) + image, AppImageType::none},
        {"not an ELF", "AI\x02 plain text", AppImageType::none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing::writeFile(dir / "Tool.AppImage", c.bytes);
        EXPECT_EQ(appImageType(dir / "Tool.AppImage"), c.type);
        const auto contents = readAppImageFile(dir / "Tool.AppImage");
        ASSERT_TRUE(contents.ok());
        // Comparing against an otherwise default object covers the remaining fields at once, so a
        // half-read name or id left behind by a failed read also fails the test.
        AppImageContents typeAlone;
        typeAlone.type = c.type;
        EXPECT_EQ(*contents, typeAlone);
        EXPECT_FALSE(readAppImageIconFile(dir / "Tool.AppImage"));
    }
}

TEST(AppImageReader, FollowsLinksOnlyWhileTheyStayInsideTheImage) {
    struct Case {
        const char* what;
        std::map<std::string, std::string> links;
        bool read;
    };
    // The real entry always sits under usr/share/applications. The absolute target and the one
    // above the root would both hit it if the leading slash or the ".." were simply dropped, so
    // these cases tell refusing a link apart from clamping it to the root.
    const Case cases[] = {
        {"a link into a folder of the image",
         {{"org.example.Tool.desktop", "usr/share/applications/org.example.Tool.desktop"}}, true},
        {"a link through a linked folder",
         {{"org.example.Tool.desktop", "share/applications/org.example.Tool.desktop"}, {"share", "usr/share"}},
         true},
        {"an absolute target, which names the system's file",
         {{"org.example.Tool.desktop", "/usr/share/applications/org.example.Tool.desktop"}}, false},
        {"a target above the root",
         {{"org.example.Tool.desktop", "../usr/share/applications/org.example.Tool.desktop"}}, false},
        {"a loop", {{"org.example.Tool.desktop", "loop.desktop"}, {"loop.desktop", "org.example.Tool.desktop"}},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        AppImageLayout layout;
        // No regular desktop file lies at the root, so desktopEntry has a value exactly when the
        // root link was resolved. A refused link is not an error: the read itself still succeeds.
        layout.files["usr/share/applications/org.example.Tool.desktop"] = testing::desktopEntry("Tool", "tool");
        layout.links = c.links;
        const auto contents = readAppImageFile(testing::makeAppImage(dir / "Tool.AppImage", layout));
        ASSERT_TRUE(contents.ok());
        EXPECT_EQ(contents->desktopEntry.has_value(), c.read);
    }
}

TEST(AppImageReader, TakesOnlyTheOneDesktopEntryAndTheMatchingMetainfo) {
    TempDir dir;
    // Two entries at the root leave no way to tell which one is the application's, so neither is
    // taken. The metainfo does not depend on that choice and is still read.
    AppImageLayout two;
    two.files["a.desktop"] = testing::desktopEntry("A", "a");
    two.files["b.desktop"] = testing::desktopEntry("B", "b");
    two.files["usr/share/metainfo/a.metainfo.xml"] = testing::metainfoXml("org.example.A");
    const auto twoEntries = readAppImageFile(testing::makeAppImage(dir / "Two.AppImage", two));
    ASSERT_TRUE(twoEntries.ok());
    EXPECT_FALSE(twoEntries->desktopEntry);
    EXPECT_EQ(twoEntries->metainfoId, "org.example.A");  // the only one

    // With several metainfo files the desktop entry's base name decides: b.desktop picks
    // b.appdata.xml although a.metainfo.xml sorts first.
    AppImageLayout named;
    named.files["b.desktop"] = testing::desktopEntry("B", "b");
    named.files["usr/share/metainfo/a.metainfo.xml"] = testing::metainfoXml("org.example.A");
    named.files["usr/share/metainfo/b.appdata.xml"] = testing::metainfoXml("org.example.B");
    const auto byName = readAppImageFile(testing::makeAppImage(dir / "Named.AppImage", named));
    ASSERT_TRUE(byName.ok());
    EXPECT_EQ(byName->metainfoId, "org.example.B");

    // Now c.desktop matches neither of the two metainfo files, and no id is reported rather than a
    // guess.
    named.files.erase("b.desktop");
    named.files["c.desktop"] = testing::desktopEntry("C", "c");
    const auto ambiguous = readAppImageFile(testing::makeAppImage(dir / "Ambiguous.AppImage", named));
    ASSERT_TRUE(ambiguous.ok());
    EXPECT_FALSE(ambiguous->metainfoId);
}

TEST(AppImageReader, IconFallsBackToTheIconKeyAndChecksTheContent) {
    TempDir dir;
    AppImageLayout layout;
    // There is no .DirIcon yet, so the icon is found through the entry's Icon key, whose value
    // "tool" leads to tool.svg.
    layout.files["tool.desktop"] = testing::desktopEntry("Tool", "tool");
    layout.files["tool.svg"] = kSvg;
    auto icon = readAppImageIconFile(testing::makeAppImage(dir / "Svg.AppImage", layout));
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->format, AppImageIcon::Format::svg);

    // Both candidates hold junk, so neither the name .DirIcon nor the .svg suffix is enough to
    // make an icon. The layout carries over from step to step; later edits build on these.
    layout.files[".DirIcon"] = "neither PNG nor SVG";
    layout.files["tool.svg"] = "neither PNG nor SVG";
    EXPECT_FALSE(readAppImageIconFile(testing::makeAppImage(dir / "Junk.AppImage", layout)));

    // Replacing zero characters is an insertion: the new line lands right behind the group header,
    // which relies on the helper's text starting with that header.
    layout.files["tool.desktop"] = testing::desktopEntry("Tool", "tool").replace(
        std::string("[Desktop Entry]").size(), 0, "\nIcon=../tool");
    layout.files.erase(".DirIcon");
    EXPECT_FALSE(readAppImageIconFile(testing::makeAppImage(dir / "Escape.AppImage", layout)));
}

TEST(AppImageReader, LinksAndOtherKindsAreNotRead) {
    TempDir dir;
    const auto path = testing::makeAppImage(dir / "Tool.AppImage", realLayout("gzip"));
    // The link points to an image that reads well, so the refusal can only come from the path
    // being a link.
    testing::makeSymlink(path, dir / "Link.AppImage");
    EXPECT_EQ(appImageType(dir / "Link.AppImage"), AppImageType::none);
    EXPECT_FALSE(readAppImageFile(dir / "Link.AppImage").ok());
    EXPECT_EQ(appImageType(dir.path()), AppImageType::none);
}

// A 64-bit little-endian ELF header with the given tables.
std::string elfHeader(std::uint64_t shoff, std::uint16_t shentsize, std::uint16_t shnum, std::uint64_t phoff = 0,
                      std::uint16_t phnum = 0) {
    std::string bytes(64, '\0');
    // The literal is split because a hex escape takes as many hex digits as follow, and the E of
    // ELF is one. The bytes after the magic mean 64-bit, little-endian and version 1.
    std::memcpy(bytes.data(), "\x7f" "ELF\x02\x01\x01", 7);
    // Writes the lowest byte first and does no bounds check, so at + width must stay within the 64
    // bytes.
    const auto put = [&](std::size_t at, std::uint64_t value, std::size_t width) {
        for (std::size_t i = 0; i < width; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    put(0x20, phoff, 8);
    put(0x28, shoff, 8);
    // 56 is the size of a 64-bit program header, the step from one table entry to the next.
    put(0x36, 56, 2);
    put(0x38, phnum, 2);
    put(0x3A, shentsize, 2);
    put(0x3C, shnum, 2);
    return bytes;
}

TEST(ElfLayout, EndIsTheLaterOfTheTablesAndSegmentsAndStaysInsideTheFile) {
    // The runtime copied from the system ends where its own tables say.
    const std::string runtime = testing::appImageRuntime();
    EXPECT_EQ(elfEnd(MemorySource(runtime)), runtime.size());

    // Header 0 to 64, one section header 64 to 128, one program header 128 to 184, then 400 bytes
    // of filler, 584 in all. The expected 500 therefore differs from both the end of the tables
    // and the file size.
    std::string withSegment = elfHeader(64, 64, 1, 128, 1) + std::string(64 + 56, '\0') + std::string(400, 'x');
    // One segment from 200 for 300 bytes: it ends after the section headers.
    for (std::size_t i = 0; i < 8; ++i) {
        // Offset 8 of a program header is the segment's file offset, and 0x20 its size in the
        // file: 0x012C is 256 + 44 = 300.
        withSegment[128 + 8 + i] = static_cast<char>(i == 0 ? 200 : 0);
        withSegment[128 + 0x20 + i] = static_cast<char>(i == 0 ? 0x2C : i == 1 ? 0x01 : 0);
    }
    EXPECT_EQ(elfEnd(MemorySource(withSegment)), 500u);

    // In the second case the offset plus 2 * 64 wraps around to 117, which would pass for a valid
    // end in a file of 128 bytes unless the overflow is noticed.
    const std::string cases[] = {
        elfHeader(64, 64, 100) + std::string(64, '\0'),                       // section headers past the end
        elfHeader(UINT64_MAX - 10, 64, 2) + std::string(64, '\0'),            // an offset that overflows
        elfHeader(0, 0, 0, UINT64_MAX - 4, 3),                                // program headers that overflow
        std::string("\x7f" "ELF\x03\x01", 6) + std::string(58, '\0'),       // an unknown class
        std::string("\x7f" "ELF\x02\x01", 6),                               // a header cut short
    };
    for (const auto& bytes : cases) EXPECT_FALSE(elfEnd(MemorySource(bytes)));
}

TEST(DesktopEntryParser, ReadsTheDesktopEntryGroupOnly) {
    EXPECT_FALSE(parseDesktopEntry("[Desktop Action New]\nName=New\n", "a.desktop"));
    EXPECT_FALSE(parseDesktopEntry("not a key file \x01", "a.desktop"));
    const auto entry = parseDesktopEntry(
        "# comment\n[Other]\nName=Wrong\nX-AppImage-Name=Wrong\n[Desktop Entry]\nName=\nX-AppImage-Name=Real\n"
        "Exec=a\\sb\n",
        "a.desktop");
    ASSERT_TRUE(entry);
    // An empty Name counts as absent, and the "Wrong" from the earlier group does not fill the
    // gap.
    EXPECT_FALSE(entry->name);
    EXPECT_EQ(entry->appImageName, "Real");
    EXPECT_EQ(entry->exec, "a b");  // the key file's own escape undone
}

// The id must be a direct child of component: the one nested in provides is skipped, and the first
// of several wins. Surrounding whitespace is trimmed, and an id that is blank after that counts as
// none. Input cut off after a complete id is still rejected as a whole.
TEST(MetainfoParser, ReadsTheComponentsOwnId) {
    EXPECT_EQ(metainfoId("<component><id>\n  org.example.A\n</id></component>"), "org.example.A");
    EXPECT_EQ(metainfoId("<component><provides><id>no</id></provides><id>yes</id><id>second</id></component>"),
              "yes");
    EXPECT_FALSE(metainfoId("<application><id>org.example.A</id></application>"));
    EXPECT_FALSE(metainfoId("<component><id>org.example.A</id>"));  // unfinished
    EXPECT_FALSE(metainfoId("<component><id>  </id></component>"));
}

}  // namespace
}  // namespace skarbo::host
