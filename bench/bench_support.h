#pragma once
// Shared pieces of the benchmarks: building trees and timing a reference
// command against our own code on the same data in one run.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "support/fixtures.h"
#include "support/macho_builder.h"

namespace skarbo::bench {

// Fills `root` with about `entries` entries: folders of 60 entries each
// (files of assorted sizes, a few hidden files, links and subfolders).
inline int buildTree(const std::string& root, int entries) {
    int made = 0;
    for (int folder = 0; made < entries; ++folder) {
        const std::string dir = root + "/folder " + std::to_string(folder);
        testing::makeFolders(dir);
        ++made;
        for (int i = 0; i < 59 && made < entries; ++i, ++made) {
            const std::string name = dir + "/" + (i % 17 == 0 ? "." : "") + "file" + std::to_string(i);
            if (i % 29 == 5)
                testing::makeSymlink("file0", name + ".link");
            else if (i % 31 == 7)
                testing::makeFolders(name + ".d");
            else
                testing::writeSizedFile(name, (i * 97 + folder * 13) % 5000);
        }
    }
    return made;
}

// Fills `root` (made if missing) with `files` files in deep folders: chains
// of `depth` nested folders, each folder holding `perFolder` files of
// assorted sizes (a hidden one and a link now and then). Stops early once
// `maxEntries` entries are made. Returns the number of entries made below
// `root`, folders and links included.
inline int buildDeepTree(const std::string& root, int files, int maxEntries = 1 << 30, int depth = 10,
                         int perFolder = 5) {
    testing::makeFolders(root);
    int made = 0;
    int written = 0;
    for (int chain = 0; written < files && made < maxEntries; ++chain) {
        std::string dir = root + "/chain " + std::to_string(chain);
        for (int level = 0; level < depth && written < files && made < maxEntries; ++level) {
            dir += "/level " + std::to_string(level);
            testing::makeFolders(dir);
            made += level == 0 ? 2 : 1;
            for (int i = 0; i < perFolder && written < files && made < maxEntries; ++i, ++made) {
                const std::string name = dir + "/" + (i == 3 && level % 3 == 0 ? "." : "") + "file" + std::to_string(i);
                if (i == 4 && level % 4 == 1) {
                    testing::makeSymlink("file0", name + ".link");  // an entry, not a file
                } else {
                    testing::writeSizedFile(name, (written * 97 + level * 13) % 5000);
                    ++written;
                }
            }
        }
    }
    return made;
}

// An item in every row of the location table for `id` ("Bench" being the
// application's name and group.com.example.bench its app group) in the
// Library of `home`: 18 items, 1,460 entries to walk.
inline void buildLibraryItems(const testing::TempHome& home, const std::string& id) {
    const std::string lib = home.library();
    const char* folders[] = {"Application Support/", "Caches/", "Containers/", "Application Scripts/", "Logs/",
                             "WebKit/", "HTTPStorages/"};
    for (const char* folder : folders) buildTree(lib + "/" + folder + id, 120);
    for (const char* name : {"Application Support/Bench", "Caches/Bench", "Logs/Bench",
                             "Group Containers/group.com.example.bench",
                             "Application Scripts/group.com.example.bench"})
        buildTree(lib + "/" + name, 120);
    for (const std::string& file : {"Preferences/" + id + ".plist", "Preferences/" + id + ".plist.lockfile",
                                   "HTTPStorages/" + id + ".binarycookies", "Cookies/" + id + ".binarycookies",
                                   "Preferences/ByHost/" + id + ".0A1B2C3D-0000-1111-2222-333344445555.plist"})
        testing::writeSizedFile(lib + "/" + file, 300);
    buildTree(lib + "/Saved Application State/" + id + ".savedState", 20);
}

// "Bench" (com.example.Bench) in the home's Applications folder, its
// executable signed with the app group group.com.example.bench. Returns the
// bundle's path.
inline std::string buildBenchBundle(const testing::TempHome& home) {
    const std::string bundle =
        testing::makeBundle(home / "Applications", "Bench.app", testing::appInfo("Bench", "com.example.Bench"));
    testing::writeExecutable(bundle, "Bench",
                             testing::buildMachO(testing::Arch::arm64, true,
                                                 testing::appGroupEntitlements({"group.com.example.bench"})));
    return bundle;
}

// The scan benchmarks' application: the bench bundle holding 18,000 entries
// (the whole budget of a scan), and an item in every row of the location
// table in the home's Library (19 items with the bundle). Returns the
// bundle's path.
inline std::string buildScanWorld(const testing::TempHome& home) {
    const std::string bundle = buildBenchBundle(home);
    buildTree(bundle + "/Contents/Resources", 18000);
    buildLibraryItems(home, "com.example.Bench");
    return bundle;
}

// The same application with `files` files in deep folders in its bundle.
inline std::string buildDeepScanWorld(const testing::TempHome& home, int files) {
    const std::string bundle = buildBenchBundle(home);
    buildDeepTree(bundle + "/Contents/Resources", files);
    buildLibraryItems(home, "com.example.Bench");
    return bundle;
}

// The frop and restore benchmarks' application: the bundle and `items` - 1
// related items in `home`; returns the bundle.
inline std::string buildTrashBenchApp(const testing::TempHome& home, int items) {
    const std::string id = "org.example.Bench";
    const std::string bundle = testing::makeBundle(home / "Applications", "Bench.app", testing::appInfo("Bench", id));
    testing::writeSizedFile(bundle + "/Contents/MacOS/Bench", 4096);
    const std::string lib = home.library() + "/";
    // Eight folders found by the identifier, each with a small file...
    for (const char* folder : {"Application Support", "Caches", "Containers", "Application Scripts", "Logs", "WebKit",
                               "HTTPStorages"})
        testing::writeSizedFile(lib + folder + "/" + id + "/data", 2048);
    testing::writeSizedFile(lib + "Saved Application State/" + id + ".savedState/windows.plist", 512);
    // ...and host-specific preference files for the rest.
    for (int i = 0; i < items - 9; ++i) {
        char uuid[40];
        std::snprintf(uuid, sizeof uuid, "%08X-0000-4000-8000-%012X", i, i * 7919);
        testing::writeSizedFile(lib + "Preferences/ByHost/" + id + "." + uuid + ".plist", 300);
    }
    return bundle;
}

// Best-of-N wall time of `work`, in seconds.
inline double bestTime(int runs, const std::function<void()>& work) {
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        best = std::min(best, elapsed.count());
    }
    return best;
}

// Runs a shell command and returns its standard output.
inline std::string capture(const std::string& command) {
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
        ::pclose(pipe);
    }
    return out;
}

// What a program started by runProgram did.
struct ProgramRun {
    int status = -1;         // its exit status; -1 when it could not run or was killed
    double wallSeconds = 0;  // from before it was started to after it was waited for
    double cpuSeconds = 0;   // its user and system time
    long peakKilobytes = 0;  // the largest resident size it reached
};

// How runProgram starts a program. Standard input is always /dev/null.
struct ProgramSetup {
    std::vector<std::string> environment;  // "NAME=value", over this process's environment
    std::string* output = nullptr;         // standard output captured here...
    std::string outputFile;                // ...or written to this file; else thrown away
    std::string cwd;                       // its working folder; empty keeps ours
    bool quiet = false;                    // standard error thrown away too
};

// Runs the program `argv[0]` (a path, or a name looked up in PATH) with
// `argv` directly, without a shell, so that both sides of a comparison are
// timed the same way.
inline ProgramRun runProgram(const std::vector<std::string>& argv, const ProgramSetup& setup = {}) {
    std::vector<char*> args;
    for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    std::vector<std::string> envStrings;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        const bool replaced = std::any_of(setup.environment.begin(), setup.environment.end(),
                                          [&name](const std::string& v) { return v.starts_with(name + "="); });
        if (!replaced) envStrings.push_back(entry);
    }
    envStrings.insert(envStrings.end(), setup.environment.begin(), setup.environment.end());
    std::vector<char*> env;
    for (auto& entry : envStrings) env.push_back(entry.data());
    env.push_back(nullptr);

    ProgramRun run;
    int pipeFds[2] = {-1, -1};
    if (setup.output && ::pipe2(pipeFds, O_CLOEXEC) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (setup.output)
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    else if (!setup.outputFile.empty())
        posix_spawn_file_actions_addopen(&actions, 1, setup.outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    else
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    if (setup.quiet) posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (!setup.cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, setup.cwd.c_str());

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = -1;
    const int spawned = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    if (setup.output) {
        ::close(pipeFds[1]);
        char buffer[65536];
        ssize_t n;
        while (spawned == 0 && (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0)
            setup.output->append(buffer, static_cast<std::size_t>(n));
        ::close(pipeFds[0]);
    }
    if (spawned != 0) return run;
    int status = 0;
    rusage usage{};
    while (::wait4(pid, &status, 0, &usage) < 0)
        if (errno != EINTR) return run;
    run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
    run.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    run.peakKilobytes = usage.ru_maxrss;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The best wall time of each of `sides` over `runs` rounds, the sides taken
// in turns within a round so a busy moment of the machine weighs on all.
inline std::vector<double> bestTimesInTurns(int runs, const std::vector<std::function<void()>>& sides) {
    std::vector<double> best(sides.size(), 1e30);
    for (int run = 0; run < runs; ++run)
        for (std::size_t i = 0; i < sides.size(); ++i) best[i] = std::min(best[i], bestTime(1, sides[i]));
    return best;
}

inline std::string quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

}  // namespace skarbo::bench
