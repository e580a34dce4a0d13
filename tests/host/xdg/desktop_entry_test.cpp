// Desktop entries: the keys read from the "Desktop Entry" group with the
// key-file escapes undone and Name in the user's language; Exec= split as
// launchers split it, and the program it starts.
#include "host/xdg/desktop_entry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/fixtures.h"

namespace {

using namespace skarbo::host;
using skarbo::testing::makeSymlink;
using skarbo::testing::ScopedEnv;
using skarbo::testing::TempDir;
using skarbo::testing::writeFile;
using Words = std::vector<std::string>;

// The groups before and after the real one hold Exec, Name and TryExec decoys, so a reader that
// ignored group headers would return a "/wrong" or "Wrong" value.
TEST(DesktopEntry, ReadsTheDesktopEntryGroupOnly) {
    ScopedEnv language("LANGUAGE", "de");
    // Two layers of escaping meet here. The C++ literal puts four backslashes before the y in the
    // file, undoing the key file's escapes leaves two, and splitExec's unquoting leaves one. In
    // TryExec the file's "\s" becomes a space.
    const auto entry = parseDesktopEntry("# comment\n[Desktop Action new]\nExec=/wrong\nName=Wrong\n"
                                         "[Desktop Entry]\nName=Files\nName[de]=Dateien\n"
                                         "Exec=\"/opt/My Apps/x\\\\\\\\y\" %U\nTryExec=/opt/a\\sb\n"
                                         "StartupWMClass=FilesWin\n[Other]\nTryExec=/wrong\n",
                                         "/x.desktop");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->name, "Dateien");
    EXPECT_EQ(entry->untranslatedName, "Files");
    EXPECT_EQ(entry->exec, "\"/opt/My Apps/x\\\\y\" %U");  // the key file's own escapes undone
    EXPECT_EQ(entry->tryExec, "/opt/a b");
    EXPECT_EQ(entry->startupWMClass, "FilesWin");
    EXPECT_EQ(splitExec(*entry->exec), (Words{"/opt/My Apps/x\\y", "%U"}));  // then the quoting's
}

TEST(DesktopEntry, RefusesWhatIsNotADesktopEntry) {
    EXPECT_FALSE(parseDesktopEntry("not a key file", "/x.desktop"));
    const auto noGroup = parseDesktopEntry("[Something Else]\nExec=/a\n", "/x.desktop");
    // This has to stop the test, since the next line reads the error, which exists only on
    // failure.
    ASSERT_FALSE(noGroup);
    EXPECT_EQ(noGroup.error().message, "Could not read the desktop entry \u201c/x.desktop\u201d: it has no "
                                       "[Desktop Entry] group");
    // A group without keys is still an entry, one equal to a default-constructed DesktopEntry;
    // only a missing group is an error.
    const auto bare = parseDesktopEntry("[Desktop Entry]\n", "/x.desktop");
    ASSERT_TRUE(bare);
    EXPECT_EQ(*bare, DesktopEntry{});
}

TEST(DesktopEntry, ReadsNoLinkAndNoOversizedFile) {
    TempDir dir;
    writeFile(dir / "real.desktop", "[Desktop Entry]\nExec=/a\n");
    // The link's target is a readable entry, so the refusal below can only come from the path
    // being a link.
    makeSymlink(dir / "real.desktop", dir / "link.desktop");
    // The text is a valid entry followed by one long comment line, 24 bytes over the cap in total,
    // so size is the only ground for refusing it.
    writeFile(dir / "big.desktop", "[Desktop Entry]\nExec=/a\n" + std::string(kDesktopEntryReadCap, '#'));
    EXPECT_EQ(readDesktopEntry(dir / "real.desktop").value().exec, "/a");
    EXPECT_FALSE(readDesktopEntry(dir / "link.desktop"));
    EXPECT_FALSE(readDesktopEntry(dir / "big.desktop"));
}

TEST(ExecLine, SplitsAsLaunchersDo) {
    struct Case {
        const char* exec;
        std::optional<Words> words;
    };
    // Field codes such as %U stay as words of their own, while "%%" becomes a single percent sign.
    // Inside quotes a backslash frees a quote, a dollar or a backtick. An open quote gives no
    // words at all rather than a partial list, and so does a blank line.
    const std::vector<Case> cases = {
        {"/opt/foo.AppImage %U", Words{"/opt/foo.AppImage", "%U"}},
        {"\"/opt/my apps/foo\" --x", Words{"/opt/my apps/foo", "--x"}},
        {"\"/opt/say \\\"hi\\\" \\$HOME \\`x\\`\"", Words{"/opt/say \"hi\" $HOME `x`"}},
        {"/opt/100%%/foo %f", Words{"/opt/100%/foo", "%f"}},
        {"  /opt/foo   ", Words{"/opt/foo"}},
        {"\"/opt/unterminated", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(splitExec(c.exec), c.words) << c.exec;
    // The length is given because a plain C string would end at the NUL: the view spans all 8
    // bytes, six for "/opt/a", the NUL and the "b". A line with a NUL in it is refused.
    EXPECT_FALSE(splitExec(std::string_view("/opt/a\0b", 8)));
}

TEST(ExecLine, TheProgramIsTheFirstWordOrWhatEnvStarts) {
    struct Case {
        Words words;
        std::optional<std::string> program;
    };
    // After env, options and assignments are skipped up to the first other word: "B=x=y" is still
    // an assignment, and "C=2" behind the program is merely its argument. "-u" takes the next word
    // with it, and "--" ends the options, so "-odd" is a program. "-S" packs a whole command into
    // one word and gives none. "environment" shows that the whole name must match, not its start.
    const std::vector<Case> cases = {
        {{"/opt/foo", "%U"}, "/opt/foo"},
        {{"env", "A=1", "B=x=y", "/opt/foo", "C=2"}, "/opt/foo"},
        {{"/usr/bin/env", "/opt/foo"}, "/opt/foo"},
        {{"env", "-u", "A", "/opt/foo"}, "/opt/foo"},
        {{"env", "-i", "--", "-odd"}, "-odd"},
        {{"env", "-S", "/opt/foo --x"}, std::nullopt},
        {{"env", "A=1"}, std::nullopt},
        {{"environment", "A=1"}, "environment"},
        {{}, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(execProgram(c.words), c.program) << ::testing::PrintToString(c.words);
}

// The program name an AppImage is known by: the base name of what its own
// desktop entry's Exec= starts.
TEST(ExecLine, TheProgramNameIsTheBaseNameOfWhatTheLineStarts) {
    // These run from the raw line to the name, so the splitting and the env rules both apply
    // first. In the fourth case unquoting yields /opt/a"b/c\d, whose base name is c\d. A lone
    // field code is no program, and a path ending in a slash has no base name.
    const struct {
        const char* exec;
        std::optional<std::string> program;
    } cases[] = {
        {"tool %U", "tool"},
        {"/opt/Tool/bin/tool --new-window %F", "tool"},
        {"\"/opt/My Tool/my tool\" %f", "my tool"},
        {"\"/opt/a\\\"b/c\\\\d\"", "c\\d"},
        {"env TOOL_MODE=1 LANG=C tool-bin %U", "tool-bin"},
        {"/usr/bin/env -u HOME -i A=1 -- real %U", "real"},
        {"env -C /tmp tool", "tool"},
        {"env -S 'tool --x'", std::nullopt},
        {"env A=1", std::nullopt},
        {"%U", std::nullopt},
        {"\"unfinished", std::nullopt},
        {"   ", std::nullopt},
        {"/opt/tool/", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exec);
        EXPECT_EQ(execProgramName(c.exec), c.program);
    }
}

}  // namespace
