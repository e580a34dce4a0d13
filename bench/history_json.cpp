// `skarbo-cli history --json` and `skarbo-cli history` against `jq -s length`
// over the same history files, 10,000 and then 100,000 entries of 5 items,
// as whole programs: each is started the same way, with its standard output
// on /dev/null, and its wall time, CPU time and peak resident memory (from
// wait4) are taken; best time of a few runs, taken in turns so that a busy
// machine weighs on both sides alike. jq parses every file into a document
// and counts them; skarbo-cli parses, checks and sorts every entry, reads
// where each moved item is now and prints them all. The counts of entries
// may be given as arguments (`history_json 10000`) for a quicker run.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench_support.h"
#include "host/fs/listing.h"
#include "history_entries.h"

namespace {

using skarbo::FropHistoryEntry;
using skarbo::ReviewItem;

// The entry files.
void writeEntries(const std::string& folder, int count) {
    skarbo::testing::makeFolders(folder);
    for (int n = 0; n < count; ++n) {
        skarbo::bench::writeEntryFile(folder, skarbo::bench::benchEntry(n));
    }
}

struct Measure {
    double wall = 1e30;  // best of the runs
    double cpu = 1e30;   // best user + system time
    long peakKilobytes = 0;  // the largest of the runs
    bool ok = true;          // every run exited with status 0
};

// Runs `args` (the program first) in `cwd` with `env`, standard output to
// `outPath`, and folds its figures into `measure`.
void runOnce(const std::vector<std::string>& args, const std::vector<std::string>& env, const std::string& cwd,
             const std::string& outPath, Measure& measure) {
    skarbo::bench::ProgramSetup setup;
    setup.environment = env;
    setup.outputFile = outPath;
    setup.cwd = cwd;
    const auto run = skarbo::bench::runProgram(args, setup);
    measure.wall = std::min(measure.wall, run.wallSeconds);
    measure.cpu = std::min(measure.cpu, run.cpuSeconds);
    measure.peakKilobytes = std::max(measure.peakKilobytes, run.peakKilobytes);
    measure.ok = measure.ok && run.status == 0;
}

// Lines of `path` that start with `prefix`.
long countLines(const std::string& path, const std::string& prefix) {
    std::ifstream in(path);
    long count = 0;
    for (std::string line; std::getline(in, line);)
        if (line.starts_with(prefix)) ++count;
    return count;
}

void report(const char* what, const Measure& ours, const Measure& jq, const char* targets) {
    std::printf("  %-14s %7.2f s  cpu %6.2f s  %7.1f MB | jq %7.2f s  cpu %6.2f s  %7.1f MB | ratio time %.2f, cpu %.2f, "
                "memory %.2f%s\n",
                what, ours.wall, ours.cpu, static_cast<double>(ours.peakKilobytes) / 1024.0, jq.wall, jq.cpu,
                static_cast<double>(jq.peakKilobytes) / 1024.0, ours.wall / jq.wall, ours.cpu / jq.cpu,
                static_cast<double>(ours.peakKilobytes) / static_cast<double>(jq.peakKilobytes), targets);
}

}  // namespace

int main(int argc, char** argv) {
    // jq takes the 100,000 names as arguments: more than the usual 2 MB the
    // kernel allows, which is a quarter of the stack limit. Both sides
    // inherit the same limit from here.
    rlimit stack{};
    ::getrlimit(RLIMIT_STACK, &stack);
    stack.rlim_cur = std::min<rlim_t>(rlim_t{64} << 20, stack.rlim_max);
    ::setrlimit(RLIMIT_STACK, &stack);

    std::vector<int> sizes = {10000, 100000};
    if (argc > 1) {
        sizes.clear();
        for (int i = 1; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
    }
    bool agree = true;
    for (const int entries : sizes) {
        skarbo::testing::TempDir dir;
        const std::string home = dir / "home";
        const std::string folder = home + "/Library/Application Support/org.skarbo.Skarbo/History";
        const auto built = std::chrono::steady_clock::now();
        writeEntries(folder, entries);
        const std::chrono::duration<double> building = std::chrono::steady_clock::now() - built;

        const auto listing = skarbo::host::listNames(folder);
        std::vector<std::string> jq = {"/usr/bin/jq", "-s", "length"};
        for (const auto& name : listing.value_or(std::vector<std::string>{}))
            if (name.ends_with(".json")) jq.push_back(name);
        const std::vector<std::string> env = {"HOME=" + home, "PATH=/usr/bin:/bin", "LC_ALL=C.UTF-8", "TZ=UTC"};
        const std::string out = dir / "out";

        Measure json, text, reference;
        const int runs = entries > 10000 ? 2 : 3;
        for (int i = 0; i < runs; ++i) {
            runOnce(jq, env, folder, out, reference);
            agree = agree && skarbo::testing::readFile(out) == std::to_string(entries) + "\n";
            runOnce({SKARBO_CLI, "history", "--json"}, env, dir.path(), out, json);
            agree = agree && countLines(out, "      \"id\": ") == entries;
            runOnce({SKARBO_CLI, "history"}, env, dir.path(), out, text);
            agree = agree && countLines(out, "  ") == 5L * entries;
        }
        std::printf("%d entries of 5 items (written in %.1f s), best of %d:\n", entries, building.count(), runs);
        report("history --json", json, reference, entries > 10000 ? " (targets: time at most 0.5, memory at most 1.5)" : "");
        report("history", text, reference, "");
        agree = agree && json.ok && text.ok && reference.ok;
    }
    if (!agree) std::printf("the programs did not all list every entry\n");
    return agree ? 0 : 1;
}
