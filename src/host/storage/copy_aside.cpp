/*
 * Turns one write in place into a record with a text header and back again, and builds and
 * recognises the names of the files that hold such records. Encoder and parser are two halves of
 * one format, so field order, separators and magic line must change in both together. Nothing here
 * touches the disk: callers supply the file status and the text.
 */
#include "host/storage/copy_aside.h"

#include <charconv>
#include <iterator>

#include "host/fs/io.h"
#include "host/storage/temporary_name.h"

namespace skarbo::host {

namespace {

constexpr std::string_view kMagic = "skarbo staged write 2\n";
constexpr std::string_view kAsideInfix = ".aside.";
constexpr std::size_t kDigits = 16;

// Going through 32 bits keeps a negative device number from being sign-extended: -1 becomes
// 4294967295, not 18446744073709551615.
std::uint64_t deviceNumber(const FileStatus& status) { return static_cast<std::uint32_t>(status.device); }

// One decimal number of the line at `at`, after a space unless it is the first.
template <typename Number>
bool parseField(const char*& at, const char* end, bool first, Number& out) {
    if (!first) {
        if (at == end || *at != ' ') return false;
        ++at;
    }
    // from_chars skips no blanks and reports overflow, so a doubled space or a number too large
    // for its field fails the parse.
    const auto [next, error] = std::from_chars(at, end, out);
    if (error != std::errc()) return false;
    at = next;
    return true;
}

}  // namespace

bool CopyAside::isFor(const FileStatus& target) const {
    return device == deviceNumber(target) && inode == target.inode && born == target.bornNanoseconds;
}

std::string encodeCopyAside(const FileStatus& target, std::uint64_t offset, std::string_view bytes) {
    std::string copy(kMagic);
    // Three bytes for offset 8192 of inode 77 on device 5, birth time unknown, give the line "5 77
    // 0 8192 3".
    copy += std::to_string(deviceNumber(target)) + " " + std::to_string(target.inode) + " " +
            std::to_string(target.bornNanoseconds) + " " + std::to_string(offset) + " " +
            std::to_string(bytes.size()) + "\n";
    copy += bytes;
    return copy;
}

std::optional<CopyAside> parseCopyAside(std::string_view text) {
    if (!text.starts_with(kMagic)) return std::nullopt;
    text.remove_prefix(kMagic.size());
    const auto lineEnd = text.find('\n');
    if (lineEnd == std::string_view::npos) return std::nullopt;
    const std::string_view line = text.substr(0, lineEnd);
    CopyAside copy;
    std::uint64_t length = 0;
    const char* at = line.data();
    const char* end = line.data() + line.size();
    if (!parseField(at, end, true, copy.device) || !parseField(at, end, false, copy.inode) ||
        !parseField(at, end, false, copy.born) || !parseField(at, end, false, copy.offset) ||
        !parseField(at, end, false, length) || at != end)
        return std::nullopt;
    // Only the first newline after the magic ends the header, so the bytes may hold newlines
    // themselves.
    const std::string_view bytes = text.substr(lineEnd + 1);
    // A copy cut short by the crash it was meant to outlive is no copy.
    if (bytes.size() != length || copy.offset > kDefaultReadCap || length > kDefaultReadCap) return std::nullopt;
    copy.bytes = std::string(bytes);
    return copy;
}

std::string asideFileNameFor(std::string_view target) {
    return "." + std::string(target) + std::string(kAsideInfix) + randomHexSuffix();
}

std::optional<std::string_view> asideTarget(std::string_view file) {
    // The shortest name is 25 characters: the dot, one of target, 7 of infix, 16 digits. Cutting
    // from the end lets a target contain ".aside." itself.
    if (file.size() < 1 + 1 + kAsideInfix.size() + kDigits || file.front() != '.') return std::nullopt;
    if (!isRandomHexSuffix(file.substr(file.size() - kDigits))) return std::nullopt;
    if (file.substr(file.size() - kDigits - kAsideInfix.size(), kAsideInfix.size()) != kAsideInfix) return std::nullopt;
    return file.substr(1, file.size() - 1 - kAsideInfix.size() - kDigits);
}

}  // namespace skarbo::host
