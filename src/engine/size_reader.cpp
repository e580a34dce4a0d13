#include "engine/size_reader.h"

#include "engine/records.h"
#include "host/fs/file_status.h"

namespace skarbo {

SizeMeasure SizeReader::measure(const std::string& path, bool directory) {
    if (!directory) {
        // A single file costs nothing from the budget.
        const auto status = host::linkStatus(path);
        if (!status) return {0, true};
        return {status->size, false};
    }
    if (remainingEntries_ < 1) return {0, true};

    std::int64_t total = 0;
    bool partial = false;  // set by the walk's error hook while the walk runs
    host::WalkVisitor visitor;
    visitor.onError = [&partial] { partial = true; };
    visitor.onEntry = [&](const host::WalkEntry& entry) {
        if (remainingEntries_ < 1 || stop_.stop_requested()) {
            partial = true;
            return host::WalkStep::stop;
        }
        --remainingEntries_;
        if (!entry.propertiesRead) {
            partial = true;
            return host::WalkStep::next;
        }
        // Sparse files can declare sizes near the top of the range: the sum
        // is held there and marked partial instead of overflowing.
        if (!entry.isFolder && !entry.isSymlink) total = saturatingAdd(total, entry.size.value_or(0), partial);
        return host::WalkStep::next;
    };
    if (!walker_.walk(path, visitor, {fault_})) return {0, true};
    return {total, partial};
}

}  // namespace skarbo
