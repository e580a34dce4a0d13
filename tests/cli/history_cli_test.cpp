// skarbo-cli history on a history folder written by hand: the bytes of the
// JSON document, the order of the listing, and a standard output that
// cannot be written.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/fs/listing.h"
#include "program_run.h"
#include "support/fixtures.h"
#include "frop/frop_history.h"
#include "frop/history_codec.h"
#include "frop/put_back.h"

namespace {

namespace fx = skarbo::testing;
using skarbo::FileStamp;
using skarbo::FropHistoryEntry;
using skarbo::ReviewItem;
using Item = FropHistoryEntry::Item;
using Outcome = Item::Outcome;
using nlohmann::json;

// Runs the built skarbo-cli against a throwaway home directory and checks what its history command
// prints and how it exits. The tests write entry files into `folder`, then start the program with
// `env()`, whose HOME makes it read those files and no others. Expected JSON is rebuilt in the
// test process by `documentTheOldWay` from the same entries, so both sides must see the same disk.
// `cli` covers ordinary runs, while `runWithOutput` starts the program on a descriptor the caller
// chose. `home` has to stay declared before `folder`, whose initializer reads it.
struct HistoryHome {
    fx::TempHome home;
    std::string folder = home / "Library/Application Support/org.skarbo.Skarbo/History";

    // This is the whole environment of the child, not an addition to the inherited one, at least
    // where `runWithOutput` hands it to execve. TZ is fixed, so the expected dates do not depend
    // on the machine.
    std::vector<std::string> env() const {
        return {"HOME=" + home.path(), "XDG_DATA_HOME=" + home / ".local/share", "PATH=/usr/bin:/bin",
                "LC_ALL=C.UTF-8", "TZ=UTC"};
    }
    fx::ProgramRun cli(std::vector<std::string> args) const {
        args.insert(args.begin(), SKARBO_CLI);
        return fx::runProgram(args, {env(), "", {}, {}});
    }
    // The file is named after the entry's id, which the ordering test uses to get from a listed
    // file back to its entry.
    void add(const FropHistoryEntry& entry) const {
        fx::writeFile(folder + "/" + entry.id.toString() + ".json", skarbo::encodeHistoryEntry(entry));
    }
};

// `date` counts seconds from the start of 2001 in UTC: 5.0 is expected back as
// 2001-01-01T00:00:05.000Z. The id is random, so file names, and with them the listing order,
// differ from run to run.
FropHistoryEntry entryOf(const std::string& appName, double date, std::vector<Item> items = {}) {
    FropHistoryEntry entry;
    entry.id = skarbo::host::Uuid::random();
    entry.date = date;
    entry.appName = appName;
    entry.items = std::move(items);
    return entry;
}

Item itemOf(std::string path, Outcome outcome, ReviewItem::Kind kind = ReviewItem::Kind::caches) {
    Item item;
    item.originalPath = std::move(path);
    item.kind = kind;
    item.match = ReviewItem::Match::bundle;
    item.outcome = outcome;
    return item;
}

// The document as the command printed it before it was streamed: each
// entry's file form parsed back into a document, "state" and "dateText"
// added, the whole list dumped at once.
std::string documentTheOldWay(const std::vector<FropHistoryEntry>& entries, std::int64_t unreadableCount,
                              const std::map<std::string, std::string>& dateTexts) {
    // Plain `json` sorts the keys of an object, so every entry comes out with its keys in
    // alphabetical order, wherever "state" and "dateText" were added.
    json array = json::array();
    for (const auto& entry : entries) {
        json object = json::parse(skarbo::encodeHistoryEntry(entry));
        // Items are matched by index, which relies on the file form keeping their order. With no
        // items the loop never touches `object["items"]`, so it adds nothing to the entry.
        for (std::size_t i = 0; i < entry.items.size(); ++i)
            object["items"][i]["state"] = skarbo::storedString(skarbo::putBackState(entry.items[i]));
        // Dates are looked up by app name, so names must be unique within one document. A name
        // missing from the map means that no "dateText" is expected.
        if (auto text = dateTexts.find(entry.appName); text != dateTexts.end()) object["dateText"] = text->second;
        array.push_back(std::move(object));
    }
    // The outer object keeps insertion order. A sorted one would put "entries" ahead of
    // "formatVersion" and change the bytes.
    nlohmann::ordered_json document;
    document["formatVersion"] = 1;
    document["entries"] = nlohmann::ordered_json(array);
    document["unreadableCount"] = unreadableCount;
    // Two-space indent, with non-ASCII text left unescaped. The `replace` handler substitutes
    // invalid UTF-8 where the default one would throw.
    return document.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

TEST(HistoryCliTest, TheJsonDocumentKeepsItsBytes) {
    HistoryHome h;
    // Every state an item can be in, read from real files.
    const std::string inTrash = h.home / ".local/share/Trash/files/notes";
    fx::writeFile(inTrash, "in the Trash");
    // An entry that recorded no birth time is known in the Trash by its
    // information file.
    fx::writeFile(h.home / ".local/share/Trash/info/notes.trashinfo",
                  "[Trash Info]\nPath=" + h.home / "Library/Application%20Support/notes" +
                      "\nDeletionDate=2025-12-09T19:06:40\n");
    const std::string back = h.home / "Library/Caches/back";
    fx::writeFile(back, "put back");

    // Recorded as moved, with a real file at its Trash path and a stamp taken from that file:
    // expected to read as "inTrash".
    Item moved = itemOf(h.home / "Library/Application Support/notes", Outcome::moved, ReviewItem::Kind::support);
    moved.trashPath = inTrash;
    moved.trashStamp = FileStamp::capture(inTrash);
    moved.trashInfoPath = h.home / ".local/share/Trash/info/notes.trashinfo";
    // Nothing exists at this Trash path. The stamp comes from the file at the original path, as if
    // the item had already returned there, and a put-back date is recorded.
    Item putBack = itemOf(back, Outcome::moved);
    putBack.trashPath = h.home / ".local/share/Trash/files/back";
    putBack.trashStamp = FileStamp::capture(back);
    putBack.putBackDate = 787000100.125;
    // Neither the original nor the Trash path is ever created, so no file can be stamped. The
    // made-up stamp holds a negative number and the largest unsigned 64-bit value, which must both
    // survive being written and read.
    Item gone = itemOf(h.home / "Library/Logs/Tool", Outcome::moved, ReviewItem::Kind::logs);
    gone.trashPath = h.home / ".local/share/Trash/files/Tool";
    gone.trashStamp = FileStamp{-7, 18446744073709551615u, 040000, 0x80000};
    Item failed = itemOf(h.home / "Applications/Tool.app", Outcome::failed, ReviewItem::Kind::application);
    failed.errorMessage = "This item changed after the scan. Scan the app again to review it.";
    failed.match = ReviewItem::Match::name;
    // A stamp that could not be captured would leave these items without the state they are meant
    // to show, so the test stops here.
    ASSERT_TRUE(moved.trashStamp && putBack.trashStamp);

    std::vector<FropHistoryEntry> entries = {
        entryOf("Tool", 787000000.5, {failed, moved, putBack, gone, itemOf(h.home / "q", Outcome::queued),
                                      itemOf(h.home / "m", Outcome::moving), itemOf(h.home / "s", Outcome::skipped)}),
        // Texts the encoder must escape, or write as they are.
        entryOf("Quote \" back\\slash\ttab \x01 del \x7f Caf\u00e9 \u2713 \U0001F600", 5.0,
                {itemOf(h.home / "Library/Caches/\u00e9t\u00e9 \"x\"\n", Outcome::skipped),
                 // One character to escape, and nothing else.
                 itemOf(h.home / "Library/Caches/back\\slash", Outcome::skipped),
                 itemOf(h.home / "Library/Caches/\"quoted\"", Outcome::skipped),
                 itemOf(h.home / "Library/Caches/Caf\u00e9", Outcome::skipped)}),
        entryOf("No items", 0.25),
        entryOf("Before the reference date", -1.5),
        // No calendar shows it: no "dateText".
        entryOf("Far future", 1e300),
    };
    // Has to be set before the loop below writes the files, or the file and the expected document
    // would differ.
    entries[0].bundleIdentifier = "org.example.Tool";
    for (const auto& entry : entries) h.add(entry);
    // Cut off after a key, so it does not parse. It is the 1 in "unreadableCount" and in the
    // message on standard error.
    fx::writeFile(h.folder + "/broken.json", "{\"id\": ");
    // A key no build writes is not printed.
    FropHistoryEntry extra = entryOf("Extra key", 3.0);
    std::string bytes = skarbo::encodeHistoryEntry(extra);
    // Position 1 is just after the opening brace; the trailing comma joins the new key to the ones
    // the encoder wrote.
    bytes.insert(1, "\n  \"zzz\": {\"nested\": [1, 2]},");
    fx::writeFile(h.folder + "/" + extra.id.toString() + ".json", bytes);
    // The entry goes in without the added key, so the expected document lacks it. It lands at
    // index 2 and moves "No items", "Before the reference date" and "Far future" to 3, 4 and 5,
    // the indexes `ordered` uses below.
    entries.insert(entries.begin() + 2, extra);

    const std::map<std::string, std::string> dateTexts = {
        {"Tool", "2025-12-09T19:06:40.500Z"},
        {entries[1].appName, "2001-01-01T00:00:05.000Z"},
        {"Extra key", "2001-01-01T00:00:03.000Z"},
        {"No items", "2001-01-01T00:00:00.250Z"},
        {"Before the reference date", "2000-12-31T23:59:58.500Z"},
    };
    // Newest first: 1e300 is the latest date of all.
    const std::vector<FropHistoryEntry> ordered = {entries[5], entries[0], entries[1],
                                                   entries[2], entries[3], entries[4]};

    const fx::ProgramRun run = h.cli({"history", "--json"});
    // A file that cannot be read does not make the command fail: the status stays 0 and the file
    // is only reported.
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, documentTheOldWay(ordered, 1, dateTexts));
    EXPECT_EQ(run.err, "skarbo-cli: " + h.folder + ": 1 history entry could not be read\n");

    // The states above are the ones meant, not whatever the disk gave both.
    const json document = json::parse(run.out);
    // `documentTheOldWay` also gets its states from `putBackState`, so equal bytes alone would not
    // show that they are right. The list is spelled out for entry 1, "Tool", which follows "Far
    // future".
    std::vector<std::string> states;
    for (const auto& item : document["entries"][1]["items"]) states.push_back(item["state"]);
    EXPECT_EQ(states, (std::vector<std::string>{"notMoved", "inTrash", "putBack", "gone", "notMoved", "notMoved",
                                                "notMoved"}));

    // A search narrows the same form.
    const fx::ProgramRun found = h.cli({"history", "--search", "tool", "--json"});
    ASSERT_EQ(found.status, 0) << found.err;
    // The lower-case query finds "Tool", and the unreadable file is still counted although the
    // search narrows the entries.
    EXPECT_EQ(found.out, documentTheOldWay({entries[0]}, 1, dateTexts));
    const fx::ProgramRun none = h.cli({"history", "--search", "nothing like it", "--json"});
    EXPECT_EQ(none.out, "{\n  \"formatVersion\": 1,\n  \"entries\": [],\n  \"unreadableCount\": 1\n}\n");
}

TEST(HistoryCliTest, NewestFirstAndEqualDatesInListingOrder) {
    // A few entries, and enough that they are read in many runs on several
    // threads, whose order must not show.
    for (const std::size_t count : {std::size_t{7}, std::size_t{700}}) {
        SCOPED_TRACE(count);
        HistoryHome h;
        // Seven dates with only three distinct values, repeated by the modulo below. With 700
        // entries, 300 share date 3, while dates 2 and 1 have 200 each, so ties are plentiful.
        const double someDates[] = {3, 1, 3, 2, 3, 1, 2};
        std::vector<double> dates;
        for (std::size_t i = 0; i < count; ++i) dates.push_back(someDates[i % std::size(someDates)]);
        std::map<std::string, std::string> nameOfFile;
        for (std::size_t i = 0; i < dates.size(); ++i) {
            const auto entry = entryOf("App " + std::to_string(i), dates[i], {itemOf(h.home / "x", Outcome::skipped)});
            h.add(entry);
            nameOfFile[entry.id.toString() + ".json"] = entry.appName;
        }
        // What the file system lists, in its order; then a stable sort by date.
        std::multimap<double, std::string, std::greater<>> expectedByDate;
        // Equal keys in a multimap keep their insertion order, so inserting in listing order gives
        // the stable sort. The number after "App " leads back to the date: "App 12" gives 12, and
        // `dates[12]` is `someDates[5]`, which is 1.
        for (const auto& file : skarbo::host::listFolder(h.folder).value())
            expectedByDate.emplace(dates[std::stoul(nameOfFile.at(file.name).substr(4))], nameOfFile.at(file.name));
        std::vector<std::string> expected;
        for (const auto& [date, name] : expectedByDate) expected.push_back(name);
        ASSERT_EQ(expected.size(), dates.size());

        const fx::ProgramRun listed = h.cli({"history", "--json"});
        ASSERT_EQ(listed.status, 0) << listed.err;
        std::vector<std::string> printed;
        const json document = json::parse(listed.out);
        for (const auto& entry : document["entries"]) printed.push_back(entry["appName"]);
        EXPECT_EQ(printed, expected);

        const fx::ProgramRun text = h.cli({"history"});
        ASSERT_EQ(text.status, 0) << text.err;
        std::istringstream lines(text.out);
        printed.clear();
        // Lines indented by two spaces are skipped. On the others the name lies between the first
        // and the last tab: in "a\tApp 3\tb" the tabs are at 1 and 7, so five characters are taken
        // from position 2.
        for (std::string line; std::getline(lines, line);)
            if (!line.starts_with("  ")) printed.push_back(line.substr(line.find('\t') + 1, line.rfind('\t') - line.find('\t') - 1));
        EXPECT_EQ(printed, expected);
    }
}

// Runs skarbo-cli history with its standard output on `out`, and SIGPIPE
// ignored when `ignorePipeSignal`; the raw wait status and what it said on
// standard error.
std::pair<int, std::string> runWithOutput(const HistoryHome& h, const std::vector<std::string>& args, int out,
                                          bool ignorePipeSignal) {
    fx::TempDir scratch;
    const std::string errPath = scratch / "err";
    // Standard error goes to a file, so nobody has to drain a pipe while the child runs; it is
    // read once the child has ended.
    const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    std::vector<std::string> argStrings = {SKARBO_CLI, "history"};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    // The pointer arrays are built before the fork, leaving the child only system calls to make.
    // They point into `argStrings` and `envStrings`, which must not change or go away before
    // execve.
    std::vector<char*> argv;
    for (auto& arg : argStrings) argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::vector<std::string> envStrings = h.env();
    std::vector<char*> envp;
    for (auto& entry : envStrings) envp.push_back(entry.data());
    envp.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        struct sigaction action {};
        // An ignored signal stays ignored across execve, which is how the program comes to start
        // with SIGPIPE ignored. The default is set explicitly too, since the test process may
        // itself have inherited another setting.
        action.sa_handler = ignorePipeSignal ? SIG_IGN : SIG_DFL;
        // 126 and 127 mark a failed setup or exec. No case expects either, so such a failure
        // cannot pass for the program's own exit status of 1.
        if (::sigaction(SIGPIPE, &action, nullptr) != 0) ::_exit(126);
        // The copies made by dup2 do not inherit close-on-exec, so 1 and 2 stay open in the
        // program while the original descriptors close.
        if (::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) ::_exit(126);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(err);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return {status, fx::readFile(errPath)};
}

TEST(HistoryCliTest, AnOutputThatCannotBeWrittenIsAFailure) {
    HistoryHome h;
    for (int i = 0; i < 50; ++i) h.add(entryOf("App " + std::to_string(i), i, {itemOf(h.home / "x", Outcome::queued)}));

    struct Case {
        const char* name;
        std::vector<std::string> args;
        bool closedPipe;  // else /dev/full
        bool ignorePipeSignal;
    };
    const Case cases[] = {
        {"JSON, closed pipe", {"--json"}, true, false},
        {"text, closed pipe", {}, true, false},
        {"JSON, closed pipe, signal ignored", {"--json"}, true, true},
        {"text, closed pipe, signal ignored", {}, true, true},
        {"JSON, full disk", {"--json"}, false, false},
        {"text, full disk", {}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int out = -1;
        if (c.closedPipe) {
            int ends[2];
            // The read end is closed before the child starts, so its very first write already
            // finds no reader and the result does not depend on timing.
            ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
            ::close(ends[0]);
            out = ends[1];
        } else {
            // Opening /dev/full succeeds, but every write to it fails with ENOSPC and no signal is
            // raised.
            out = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
            ASSERT_GE(out, 0);
        }
        const auto [status, err] = runWithOutput(h, c.args, out, c.ignorePipeSignal);
        ::close(out);
        // With the default action, the first write to the closed pipe kills the program, so there
        // is no exit status to check. In the other cases the write returns an error, which the
        // program must report itself.
        if (c.closedPipe && !c.ignorePipeSignal) {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGPIPE) << status;
        } else {
            ASSERT_TRUE(WIFEXITED(status)) << status;
            EXPECT_EQ(WEXITSTATUS(status), 1);
            EXPECT_EQ(err, "skarbo-cli: The history could not be written to standard output.\n");
        }
    }
}

}  // namespace
