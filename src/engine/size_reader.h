#pragma once
// Measures items under one entry budget shared by a whole scan.
#include <cstdint>
#include <stop_token>
#include <string>

#include "host/fs/tree_walk.h"

namespace skarbo {

struct SizeMeasure {
    std::int64_t bytes = 0;
    bool partial = false;
    friend bool operator==(const SizeMeasure&, const SizeMeasure&) = default;
};

class SizeReader {
public:
    static constexpr std::int64_t kScanBudget = 18000;

    explicit SizeReader(std::int64_t remainingEntries = kScanBudget, std::stop_token stop = {},
                        host::OpenFault fault = {})
        : remainingEntries_(remainingEntries), stop_(std::move(stop)), fault_(std::move(fault)) {}

    // A folder walk costs one unit per entry examined; a single file costs nothing.
    SizeMeasure measure(const std::string& path, bool directory);

    std::int64_t remainingEntries() const { return remainingEntries_; }

    // Record buffers allocated by the reader's one walker, which every folder
    // measured by this reader goes through.
    std::uint64_t walkBuffersAllocated() const { return walker_.buffersAllocated(); }

private:
    std::int64_t remainingEntries_;
    std::stop_token stop_;
    host::OpenFault fault_;
    host::TreeWalker walker_;
};

}  // namespace skarbo
