#pragma once
// The subcommands of skarbo-cli. main() parses the command line into one of
// these option sets; each command returns the process's exit code (see
// cli/output.h). Paths are as given: each command makes them absolute.
#include <string>
#include <vector>

namespace skarbo::cli {

struct AppsOptions {
    std::vector<std::string> roots;  // replace the default folders when given
    bool json = false;
};

struct ScanOptions {
    std::string path;
    bool json = false;
    bool verbose = false;
};

struct FropOptions {
    std::string path;
    bool all = false;
    std::vector<std::string> only;
    bool dryRun = false;
    bool yes = false;
    bool json = false;
};

struct HistoryOptions {
    std::string search;
    bool json = false;
};

int appsCommand(const AppsOptions& options);
int scanCommand(const ScanOptions& options);
int fropCommand(const FropOptions& options);
struct RestoreOptions {
    std::string id;  // a frop's id, or the start of one
    std::vector<std::string> only;
    bool dryRun = false;
    bool yes = false;
    bool json = false;
};

int historyCommand(const HistoryOptions& options);
int restoreCommand(const RestoreOptions& options);

}  // namespace skarbo::cli
