#pragma once
// Shared pieces of the benchmarks: building trees and timing a reference
// command against our own code on the same data in one run.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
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

// The scan benchmarks' application: "Bench" (com.example.Bench) in the
// home's Applications folder, its bundle holding 18,000 entries, its
// executable signed with the app group group.com.example.bench, and an item
// in every row of the location table in the home's Library (19 items with
// the bundle). Returns the bundle's path.
inline std::string buildScanWorld(const testing::TempHome& home) {
    const std::string id = "com.example.Bench";
    const std::string bundle = testing::makeBundle(home / "Applications", "Bench.app", testing::appInfo("Bench", id));
    buildTree(bundle + "/Contents/Resources", 18000);
    testing::writeExecutable(bundle, "Bench",
                             testing::buildMachO(testing::Arch::arm64, true,
                                                 testing::appGroupEntitlements({"group.com.example.bench"})));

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

inline std::string quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

}  // namespace skarbo::bench
