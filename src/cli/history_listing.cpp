#include "cli/history_listing.h"

#include <algorithm>
#include <memory>
#include <thread>

#include "frop/history_search.h"
#include "host/text/text.h"

namespace skarbo::cli {

namespace {

// Each worker formats into blocks of about this size, so that the text of
// the whole History is a few hundred allocations, none of them copied as
// it grows.
constexpr std::size_t kBlock = std::size_t{1} << 20;

// Where an entry's text is, and what orders it.
struct Piece {
    double date = 0;
    std::size_t index = 0;  // in the listing
    std::size_t block = 0;  // of the worker's blocks
    std::size_t offset = 0;
    std::size_t size = 0;
};

struct Worker {
    std::vector<std::string> blocks;
    std::vector<Piece> pieces;
    std::int64_t unreadable = 0;
    PutBackStates states;

    std::string& block() {
        if (blocks.empty() || blocks.back().size() >= kBlock) {
            blocks.emplace_back();
            // Room for the entry that crosses the mark.
            blocks.back().reserve(kBlock + kBlock / 8);
        }
        return blocks.back();
    }
};

// Workers for every core, within reason: the reads and the state of each
// item are system calls that scale with them.
unsigned workerCount() {
    const unsigned cores = std::thread::hardware_concurrency();
    return cores == 0 ? 2 : std::min(cores, 8u);
}

}  // namespace

FormattedHistory formatHistory(const FropHistory& history, std::string_view search, const EntryFormatter& format) {
    const std::string_view needle = host::trimmingWhiteSpaceAndLineBreaks(search);
    const unsigned threads = workerCount();
    // Each worker on its own cache lines.
    std::vector<std::unique_ptr<Worker>> workers;
    for (unsigned i = 0; i < threads; ++i) workers.push_back(std::make_unique<Worker>());

    history.readEntries(threads, [&](unsigned number, std::size_t index, FropHistoryEntry* entry) {
        Worker& worker = *workers[number];
        if (entry == nullptr) {
            ++worker.unreadable;
            return;
        }
        if (!needle.empty() && !narrowToSearch(*entry, needle)) return;
        std::string& block = worker.block();
        const std::size_t offset = block.size();
        format(block, *entry, worker.states);
        worker.pieces.push_back({entry->date, index, worker.blocks.size() - 1, offset, block.size() - offset});
    });

    FormattedHistory formatted;
    std::vector<std::pair<const Piece*, std::size_t>> pieces;  // with the first of its worker's blocks
    for (const auto& worker : workers) {
        formatted.unreadableCount += worker->unreadable;
        for (const Piece& piece : worker->pieces) pieces.emplace_back(&piece, formatted.blocks.size());
        for (std::string& block : worker->blocks) formatted.blocks.push_back(std::move(block));
    }
    // Newest first; equal dates in listing order, as FropHistory::load()
    // sorts them.
    std::sort(pieces.begin(), pieces.end(), [](const auto& a, const auto& b) {
        if (a.first->date != b.first->date) return a.first->date > b.first->date;
        return a.first->index < b.first->index;
    });
    formatted.entries.reserve(pieces.size());
    for (const auto& [piece, firstBlock] : pieces)
        formatted.entries.emplace_back(formatted.blocks[firstBlock + piece->block].data() + piece->offset, piece->size);
    return formatted;
}

}  // namespace skarbo::cli
