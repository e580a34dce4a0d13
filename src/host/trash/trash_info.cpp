/*
 * Builds and reads the text that records where a trashed item came from and when it was deleted,
 * and forms the item's name in the Trash. A path is percent-encoded for its Path= line and decoded
 * again on reading, so comparisons with an item's original path work on plain bytes. One NAME
 * serves both "files/NAME" and "info/NAME.trashinfo", and the cleanup at the end relies on that
 * pairing to tell whether an information file is still needed. Nothing is kept between calls, and
 * input that cannot be read or parsed gives an empty optional or false.
 */
#include "host/trash/trash_info.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "host/fs/io.h"
#include "host/fs/paths.h"
#include "host/fs/unique_fd.h"

namespace skarbo::host {

namespace {

// An information file is a few lines; anything larger is not one of ours.
constexpr std::size_t kMaxInfoBytes = 65536;

std::string deletionDate() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return text;
}

// The first `length` bytes of `text`, shortened further so that no UTF-8
// sequence is cut in two.
std::string utf8Prefix(std::string_view text, std::size_t length) {
    // Past this check `length` is below the size, so text[length] can be read. A continuation byte
    // there means the cut falls inside a character, which is then dropped whole: "né" (6E C3 A9)
    // cut at 2 steps back to 1 and gives "n".
    if (length >= text.size()) return std::string(text);
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
    return std::string(text.substr(0, length));
}

}  // namespace

std::string percentEncoded(std::string_view path) {
    static constexpr char digits[] = "0123456789ABCDEF";
    static constexpr std::string_view kept = "-_.!~*'()/";
    std::string result;
    for (const char c : path) {
        // A plain char may be negative, which would make the shift below index outside `digits`.
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
                           kept.find(c) != std::string_view::npos;
        if (plain) {
            result += c;
        } else {
            // '%' is not among the kept characters, so it becomes "%25" and decoding gives back
            // the exact bytes. A newline becomes "%0A" and cannot end the Path= line early.
            result += '%';
            result += digits[byte >> 4];
            result += digits[byte & 0xf];
        }
    }
    return result;
}

std::string percentDecoded(std::string_view text) {
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto hex = [](char c) {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            if (c >= 'A' && c <= 'F') return c - 'A' + 10;
            return -1;
        };
        // Only a '%' followed by two hex digits is an escape: "%41" gives 4 * 16 + 1 = 65, "A". A
        // malformed or cut-off one, as in "100%", stays as it is.
        if (text[i] == '%' && i + 2 < text.size() && hex(text[i + 1]) >= 0 && hex(text[i + 2]) >= 0) {
            result += static_cast<char>(hex(text[i + 1]) * 16 + hex(text[i + 2]));
            i += 2;
        } else {
            result += text[i];
        }
    }
    return result;
}

// `pathLine` goes in unchanged, so it must already be percent-encoded.
std::string trashInfoContents(std::string_view pathLine) {
    return "[Trash Info]\nPath=" + std::string(pathLine) + "\nDeletionDate=" + deletionDate() + "\n";
}

// The result leaves space within `maxBytes` for the information file's suffix, and only the stem
// is shortened. With a room of 12 bytes and n = 2, "holidays.jpg" has 6 bytes taken by " 2" and
// ".jpg", so the stem is cut to 6: "holida 2.jpg". An n of 0 or 1 adds no counter.
std::string trashedName(const std::string& name, unsigned n, std::size_t maxBytes) {
    const std::size_t room = maxBytes > kTrashInfoSuffix.size() ? maxBytes - kTrashInfoSuffix.size() : 0;
    std::string stem = name;
    std::string extension;
    const auto dot = name.rfind('.');
    // A leading dot (".profile") starts no extension, and an extension too
    // long to leave room for the name is treated as part of the name.
    if (dot != std::string::npos && dot > 0 && dot + 1 < name.size() && name.size() - dot <= room / 2) {
        stem = name.substr(0, dot);
        extension = name.substr(dot);
    }
    const std::string counter = n > 1 ? " " + std::to_string(n) : std::string();
    // No byte would be left for the stem, so the extension is given up and the whole name is
    // shortened as one piece.
    if (counter.size() + extension.size() >= room) {
        stem = name;
        extension.clear();
    }
    const std::size_t used = counter.size() + extension.size();
    const std::size_t stemRoom = room > used ? room - used : 0;
    return utf8Prefix(stem, stemRoom) + counter + extension;
}

namespace {

std::optional<TrashInfo> parsedTrashInfo(std::string_view text) {
    if (!text.starts_with("[Trash Info]\n")) return std::nullopt;
    TrashInfo info;
    std::string_view rest = text;
    while (!rest.empty()) {
        const auto end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        // The first non-empty value wins and later repeats are ignored. A missing line leaves its
        // field empty, which does not fail the parse.
        if (line.starts_with("Path=") && info.path.empty()) info.path = percentDecoded(line.substr(5));
        if (line.starts_with("DeletionDate=") && info.deletionDate.empty())
            info.deletionDate = std::string(line.substr(13));
    }
    return info;
}

}  // namespace

std::optional<TrashInfo> readTrashInfoAt(int infoFolder, const std::string& name) {
    // A slash would let the name lead out of `infoFolder`, and O_NOFOLLOW guards only the last
    // component. O_NONBLOCK keeps the open from waiting on a FIFO that has no writer.
    if (name.empty() || name.find('/') != std::string::npos) return std::nullopt;
    UniqueFd file(::openat(infoFolder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!file.valid()) return std::nullopt;
    // Anything but a regular file is refused by the reading itself.
    const auto text = readWholeOpenFile(file.get(), name, kMaxInfoBytes);
    if (!text) return std::nullopt;
    return parsedTrashInfo(*text);
}

std::optional<TrashInfo> readTrashInfo(const std::string& infoPath) {
    UniqueFd folder(::open(deletingLastComponent(infoPath).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!folder.valid()) return std::nullopt;
    return readTrashInfoAt(folder.get(), lastComponent(infoPath));
}

bool recordsPath(const std::string& recorded, const std::string& originalPath,
                 const std::optional<std::string>& topFolder) {
    if (recorded.empty()) return false;
    if (recorded.starts_with('/')) return recorded == originalPath;
    // Without a top folder only the tail can be compared. The added slash makes it match whole
    // components: "docs/a" fits "/mnt/docs/a" but not "/mnt/mydocs/a".
    if (!topFolder) return originalPath.ends_with("/" + recorded);
    return originalPath == (*topFolder == "/" ? "/" + recorded : *topFolder + "/" + recorded);
}

bool removeUnusedTrashInfo(const std::string& infoPath, const std::string& originalPath) {
    if (infoPath.size() <= kTrashInfoSuffix.size() || !infoPath.ends_with(kTrashInfoSuffix)) return false;
    const std::string infoFolder = deletingLastComponent(infoPath);
    if (!infoFolder.ends_with("/info")) return false;
    const std::string name =
        infoPath.substr(infoFolder.size() + 1, infoPath.size() - infoFolder.size() - 1 - kTrashInfoSuffix.size());
    if (name.empty() || name.find('/') != std::string::npos) return false;

    // The item reached the Trash: its information file is what restores it.
    struct stat status {};
    // Only ENOENT proves the entry absent; after any other error the information file is kept.
    // lstat also finds a trashed link whose target is gone.
    const std::string filesEntry = appending(appending(deletingLastComponent(infoFolder), "files"), name);
    if (::lstat(filesEntry.c_str(), &status) == 0 || errno != ENOENT) return false;
    // The item is no longer where it was: the information file may be all
    // that tells where it came from.
    if (::lstat(originalPath.c_str(), &status) != 0) return false;

    const auto text = readWholeFile(infoPath, kMaxInfoBytes);
    if (!text) return false;
    if (!text->empty()) {
        // The leading newline makes "Path=" match only at the start of a line, and the 6 skipped
        // below is the length of "\nPath=".
        const auto start = text->find("\nPath=");
        if (start == std::string::npos) return false;
        const auto end = text->find('\n', start + 1);
        // A line without its newline may have been cut short, and a partial path proves nothing,
        // so the file stays.
        if (end == std::string::npos) return false;
        const std::string recorded = percentDecoded(std::string_view(*text).substr(start + 6, end - start - 6));
        // A trash at the top of a file system records the path below it.
        const bool same = recorded.starts_with('/') ? recorded == originalPath
                                                    : !recorded.empty() && originalPath.ends_with("/" + recorded);
        if (!same) return false;
    }
    return ::unlink(infoPath.c_str()) == 0;
}

}  // namespace skarbo::host
