/*
 * Checks how the desktop's animations setting is found, where the answer is true, false or unknown
 * (an empty optional). Decoding a portal reply and choosing between the two sources are tested
 * in-process, the latter with lambdas in place of the real sources. The real readers run in child
 * processes that set their own environment first and report the answer as an exit code.
 */
#include "host/desktop/desktop_settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDBusVariant>

#include <cstdlib>
#include <optional>
#include <string>

#include "support/fixtures.h"

namespace skarbo::host {
namespace {

using skarbo::testing::TempDir;
using skarbo::testing::writeFile;

// Each call adds one D-Bus variant layer, so nesting the calls sets the depth.
QVariant wrapped(const QVariant& value) { return QVariant::fromValue(QDBusVariant(value)); }

TEST(DesktopSettings, TakesOnlyABooleanFromThePortalsAnswer) {
    struct Case {
        const char* name;
        QVariant reply;
        std::optional<bool> expected;
    };
    // Up to two layers are unwrapped, and what remains must be a real boolean. QVariant's own
    // conversion would turn the text "false", the number 0 and an empty variant into false, where
    // unknown is expected.
    const Case cases[] = {
        {"variant of a variant", wrapped(wrapped(false)), false},
        {"one variant", wrapped(true), true},
        {"bare boolean", QVariant(false), false},
        {"three variants deep", wrapped(wrapped(wrapped(true))), std::nullopt},
        {"text", wrapped(wrapped(QStringLiteral("false"))), std::nullopt},
        {"number", wrapped(wrapped(0)), std::nullopt},
        {"nothing", QVariant(), std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(booleanFromPortalReply(c.reply), c.expected) << c.name;
}

TEST(DesktopSettings, TheSettingsStoreComesFirstAndThePortalAnswersWithoutIt) {
    struct Case {
        std::optional<bool> stored;
        std::optional<bool> portal;
        std::optional<bool> expected;
        bool portalAsked;
    };
    // Where a value is stored, the portal holds the opposite, so the result shows which source was
    // used. A stored false counts as an answer and must not lead on to the portal.
    const Case cases[] = {
        {false, true, false, false},
        {true, false, true, false},
        {std::nullopt, false, false, true},
        {std::nullopt, std::nullopt, std::nullopt, true},
    };
    for (const Case& c : cases) {
        bool asked = false;
        // The store comes first and the portal second. Both lambdas capture by reference, so the
        // seams are valid only within this pass of the loop.
        const DesktopSettingsSeams seams{[&] { return c.stored; },
                                         [&] {
                                             asked = true;
                                             return c.portal;
                                         }};
        EXPECT_EQ(desktopAnimationsEnabled(seams), c.expected);
        EXPECT_EQ(asked, c.portalAsked);
    }
}

// The settings store as GSettings finds it: the schemas compiled under a
// data folder of our own, the values in a key file under a configuration
// folder of our own. Each reading runs in a child process, because GSettings
// finds its schemas once per process, and aborts when asked for one that is
// not there.
class SettingsStore : public ::testing::Test {
protected:
    // The schema's key element, or nothing for no schema at all.
    void installSchema(const std::string& keyElement) {
        const std::string schemas = root_ / "data/glib-2.0/schemas";
        writeFile(schemas + "/org.gnome.desktop.interface.gschema.xml",
                  "<schemalist><schema id=\"org.gnome.desktop.interface\" path=\"/org/gnome/desktop/interface/\">" +
                      keyElement + "</schema></schemalist>\n");
        // GLib loads the compiled form, not the XML, so every change of schema has to be compiled
        // again before the next reading.
        ASSERT_EQ(std::system(("glib-compile-schemas " + schemas).c_str()), 0)
            << "glib-compile-schemas failed (package libglib2.0-bin)";
    }
    void storeValue(const std::string& value) {
        // The group is the schema's path without its outer slashes; any other spelling would leave
        // the value unfound and the default in force.
        writeFile(root_ / "config/glib-2.0/settings/keyfile",
                  "[org/gnome/desktop/interface]\nenable-animations=" + value + "\n");
    }
    // 0 for false, 1 for true, 2 for unknown.
    [[noreturn]] void readInChild() {
        ::setenv("XDG_DATA_DIRS", (root_ / "data").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (root_ / "data-home").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
        ::setenv("GSETTINGS_BACKEND", "keyfile", 1);
        ::unsetenv("GSETTINGS_SCHEMA_DIR");
        // The environment must be complete before this first use of GSettings, which keeps what it
        // finds for the rest of the process.
        const std::optional<bool> enabled = gsettingsAnimationsEnabled();
        ::_exit(enabled.has_value() ? (*enabled ? 1 : 0) : 2);
    }
    TempDir root_;
};

TEST_F(SettingsStore, ReadsTheStoredValue) {
    installSchema("<key name=\"enable-animations\" type=\"b\"><default>true</default></key>");
    storeValue("false");
    // The stored false differs from the default true, so exit code 0 can only come from the key
    // file.
    EXPECT_EXIT(readInChild(), ::testing::ExitedWithCode(0), "");
}

TEST_F(SettingsStore, ReadsTheDefaultWhenNothingIsStored) {
    installSchema("<key name=\"enable-animations\" type=\"b\"><default>true</default></key>");
    EXPECT_EXIT(readInChild(), ::testing::ExitedWithCode(1), "");
}

TEST_F(SettingsStore, AMissingSchemaOrKeyOrAnotherTypeIsUnknown) {
    // No schema at all: exited normally, not aborted.
    EXPECT_EXIT(readInChild(), ::testing::ExitedWithCode(2), "");
    // Each schema replaces the one before, and each reading starts a new child that sees only the
    // latest. An abort ends the child by signal, which does not match ExitedWithCode.
    installSchema("<key name=\"gtk-theme\" type=\"s\"><default>'Adwaita'</default></key>");
    EXPECT_EXIT(readInChild(), ::testing::ExitedWithCode(2), "");
    // The key now exists but holds text; even a default that reads 'false' must give unknown.
    installSchema("<key name=\"enable-animations\" type=\"s\"><default>'false'</default></key>");
    EXPECT_EXIT(readInChild(), ::testing::ExitedWithCode(2), "");
}

TEST(DesktopSettings, WithoutASessionBusThePortalIsUnknown) {
    const TempDir dir;
    // Nothing listens at the socket path, so no connection can be made. The child keeps the
    // changed address out of the other tests. Exit code 0 means unknown here, unlike in
    // readInChild, where it means false.
    EXPECT_EXIT(
        {
            ::setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (dir / "no-bus")).c_str(), 1);
            ::_exit(portalAnimationsEnabled().has_value() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace skarbo::host
