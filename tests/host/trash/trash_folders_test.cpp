/*
 * Checks which trash folder is chosen on a volume: the user's folder inside a shared .Trash, the
 * user's own .Trash-UID, or none. Each row of the table plants a layout in a fresh top folder,
 * with a second folder beside it as the target for links, and names either the folder to expect or
 * the refusal. The loop then checks the choice, the modes of what was made and that nothing was
 * made through a link. Rows with folders of another owner run only as root.
 */
#include "host/trash/trash_folders.h"

#include "support/fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace skarbo::host;
using namespace skarbo::testing;

namespace {

// Gives the permission bits together with the setuid, setgid and sticky bits, of the entry itself
// and not of a link's target. If lstat fails, that is reported and the result is 0.
unsigned modeOf(const std::string& path) {
    struct stat status {};
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
}

// A shared ".Trash" as an administrator sets it up: writable by all, sticky.
void sticky(const std::string& top) {
    makeFolders(top + "/.Trash");
    // The mode is set in a second step because the umask would take bits away from a mode given at
    // creation, while a later change is applied in full.
    fs::permissions(top + "/.Trash", fs::perms::all | fs::perms::sticky_bit);
}

// The choice among a volume's trash folders, on a fake top folder.
TEST(MountTrashFolderTest, UsesTheSharedTrashOnlyWhenItAndTheUsersFolderPassTheirChecks) {
    const ::uid_t uid = ::getuid();
    const std::string uidName = std::to_string(uid);
    // The effective user decides whether chown is allowed, so this asks for that one and not for
    // the real user.
    const bool isRoot = ::geteuid() == 0;
    struct Case {
        std::string what;
        bool needsRoot;
        // A plain function pointer takes only lambdas that capture nothing, so the user's id is
        // passed in as text.
        void (*plant)(const std::string& top, const std::string& elsewhere, const std::string& uidName);
        std::string expectedFolder;  // relative to the top folder; empty when none may be used
        std::string problem;         // then: the reason, after the folder's name
        // The folder the refusal has to name, relative to the top folder.
        std::string culprit;
    };
    const std::vector<Case> cases = {
        {"nothing there yet", false, [](const std::string&, const std::string&, const std::string&) {},
         ".Trash-" + uidName, "", ""},
        {"shared trash with the sticky bit", false,
         [](const std::string& top, const std::string&, const std::string&) { sticky(top); }, ".Trash/" + uidName, "",
         ""},
        {"shared trash without the sticky bit", false,
         [](const std::string& top, const std::string&, const std::string&) {
             // Everyone can write here, but without the sticky bit users could rename or delete
             // each other's entries, so the user's own folder is chosen instead.
             makeFolders(top + "/.Trash");
             fs::permissions(top + "/.Trash", fs::perms::all);
         },
         ".Trash-" + uidName, "", ""},
        {"shared trash is a link to a sticky folder", false,
         [](const std::string& top, const std::string& elsewhere, const std::string&) {
             // The target would pass as a shared trash by itself, so the link is the only thing
             // wrong.
             sticky(elsewhere);
             makeSymlink(elsewhere + "/.Trash", top + "/.Trash");
         },
         ".Trash-" + uidName, "", ""},
        {"user's folder in the shared trash is a link", false,
         [](const std::string& top, const std::string& elsewhere, const std::string& id) {
             // The shared folder itself is good, and the fault lies one level deeper. This still
             // leads to the user's own folder and not to a refusal.
             sticky(top);
             makeSymlink(elsewhere, top + "/.Trash/" + id);
         },
         ".Trash-" + uidName, "", ""},
        {"user's folder in the shared trash belongs to another user", true,
         [](const std::string& top, const std::string&, const std::string& id) {
             sticky(top);
             makeFolders(top + "/.Trash/" + id);
             // A failed chown throws, since going on would test a folder with the right owner.
             if (::chown((top + "/.Trash/" + id).c_str(), 4242, 4242) != 0) throw std::runtime_error("chown");
         },
         ".Trash-" + uidName, "", ""},
        {"own trash is a link", false,
         [](const std::string& top, const std::string& elsewhere, const std::string& id) {
             // Nothing comes after the user's own folder, so a fault here means a refusal, where a
             // fault in the shared trash only meant the next choice.
             makeSymlink(elsewhere, top + "/.Trash-" + id);
         },
         "", "is a symbolic link", ".Trash-" + uidName},
        {"own trash is a file", false,
         [](const std::string& top, const std::string&, const std::string& id) { writeFile(top + "/.Trash-" + id, ""); },
         "", "is not a folder", ".Trash-" + uidName},
        {"own trash belongs to another user", true,
         [](const std::string& top, const std::string&, const std::string& id) {
             makeFolders(top + "/.Trash-" + id);
             if (::chown((top + "/.Trash-" + id).c_str(), 4242, 4242) != 0) throw std::runtime_error("chown");
         },
         "", "belongs to another user", ".Trash-" + uidName},
        {"own trash's info folder belongs to another user", true,
         [](const std::string& top, const std::string&, const std::string& id) {
             // The trash folder itself is in order here; the checks have to reach its info folder
             // too, and name that one.
             makeFolders(top + "/.Trash-" + id + "/info");
             if (::chown((top + "/.Trash-" + id + "/info").c_str(), 4242, 4242) != 0)
                 throw std::runtime_error("chown");
         },
         "", "belongs to another user", ".Trash-" + uidName + "/info"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsRoot && !isRoot) continue;  // only root can give a folder away
        TempDir scratch;
        const std::string top = scratch / "top";
        const std::string elsewhere = scratch / "elsewhere";
        makeFolders(top);
        makeFolders(elsewhere);
        c.plant(top, elsewhere, uidName);

        const auto choice = mountTrashFolder(top, uid);

        if (c.expectedFolder.empty()) {
            ASSERT_FALSE(choice);
            EXPECT_EQ(choice.error().code, ErrorCode::trashRefused);
            EXPECT_EQ(choice.error().message, "the Trash folder “" + top + "/" + c.culprit + "” " + c.problem);
        } else {
            ASSERT_TRUE(choice) << choice.error().message;
            ASSERT_EQ(*choice, top + "/" + c.expectedFolder);
            // The empty entry stands for the trash folder itself, so all three levels are checked
            // for 0700.
            for (const char* sub : {"", "/files", "/info"}) EXPECT_EQ(modeOf(*choice + sub), 0700u) << sub;
        }
        // Nothing was ever created through a link.
        EXPECT_FALSE(fs::exists(elsewhere + "/files"));
        // Looks on the target's side of the planted links; in rows without a link this holds
        // trivially.
        EXPECT_FALSE(fs::exists(elsewhere + "/.Trash/" + uidName));
    }
    // The skip comes after the loop, so the other rows have been checked by then and only the
    // missing part is marked.
    if (!isRoot) GTEST_SKIP() << "the cases with folders of another user need root";
}

}  // namespace
