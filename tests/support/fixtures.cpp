/*
 * Creates the files, folders, bundles and process settings that tests run against, and prints
 * records for failure messages. Temporary folders, environment variables, the umask and the
 * immutable attribute are held by objects whose destructors undo them, so the order of declaration
 * decides the order of clean-up. Bundles come from a PlistDict that is turned into a libplist
 * tree, encoded to bytes and written with writeFile, which makes the folders above the file.
 */
#include "support/fixtures.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <plist/plist.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

namespace skarbo::host {

// The stream is put back to decimal after the octal and hexadecimal fields, because callers go on
// printing to it; flags of 16 show as 0x10.
void PrintTo(const FileIdentity& stamp, std::ostream* out) {
    *out << "{device " << stamp.device << ", inode " << stamp.inode << ", kind 0" << std::oct << stamp.kind
         << std::dec << ", flags 0x" << std::hex << stamp.flags << std::dec << "}";
}

}  // namespace skarbo::host

namespace skarbo {

void PrintTo(const InstalledApp& app, std::ostream* out) {
    *out << "{" << app.url << ", name \"" << app.name << "\", id " << app.bundleIdentifier.value_or("(none)")
         << ", version " << app.version.value_or("(none)") << ", stamp ";
    PrintTo(app.stamp, out);
    *out << "}";
}

void PrintTo(const AppReference& app, std::ostream* out) { *out << "{" << app.name << ", " << app.url << "}"; }

void PrintTo(const ReviewItem& item, std::ostream* out) {
    *out << "{" << item.url << ", " << storedString(item.kind) << ", " << storedString(item.match) << ", "
         << item.bytes << (item.sizeIsPartial ? " bytes partial" : " bytes") << ", stamp ";
    PrintTo(item.stamp, out);
    if (!item.sharedWith.empty()) {
        *out << ", shared with";
        for (const auto& other : item.sharedWith) {
            *out << " ";
            PrintTo(other, out);
        }
    }
    *out << "}";
}

}  // namespace skarbo

namespace skarbo::testing {

TempDir::TempDir() {
    std::string pattern = (fs::temp_directory_path() / "skarbo-test-XXXXXX").string();
    // mkdtemp replaces the X characters in the string itself, so the pattern must be a writable
    // buffer.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = fs::canonical(pattern).string();
}

TempDir::~TempDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor, which
    // would end the process.
    std::error_code ec;
    // Tests may leave read-only or immutable-free trees; remove what we can.
    fs::remove_all(path_, ec);
}

ScopedEnv::ScopedEnv(std::string name, const std::string& value) : name_(std::move(name)) {
    if (const char* old = std::getenv(name_.c_str())) {
        hadValue_ = true;
        // Copied, because the setenv below may invalidate the pointer getenv returned.
        oldValue_ = old;
    }
    ::setenv(name_.c_str(), value.c_str(), 1);
}

ScopedEnv::~ScopedEnv() {
    // hadValue_ tells a variable that was unset from one that was set to an empty string; the
    // first is removed again.
    if (hadValue_)
        ::setenv(name_.c_str(), oldValue_.c_str(), 1);
    else
        ::unsetenv(name_.c_str());
}

ScopedUmask::ScopedUmask(mode_t mask) : old_(::umask(mask)) {}
ScopedUmask::~ScopedUmask() { ::umask(old_); }

mode_t permissions(const std::string& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) return 0;
    return status.st_mode & 07777;
}

std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

void makeFolders(const std::string& path) { fs::create_directories(path); }

void writeFile(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot write " + path);
    out << bytes;
}

// A missing file gives an empty string, the same as an empty file.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void makeSymlink(const std::string& target, const std::string& linkPath) {
    fs::create_directories(fs::path(linkPath).parent_path());
    fs::create_symlink(target, linkPath);
}

void writeSizedFile(const std::string& path, std::int64_t size) {
    writeFile(path, std::string(static_cast<std::size_t>(size), '\0'));
}

namespace {

bool changeImmutable(const std::string& path, bool on) {
    // O_NOFOLLOW makes a final symbolic link fail, and O_NONBLOCK keeps special files from
    // blocking the open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        // Only this one bit changes; the other attributes read above are written back as they
        // were.
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}

}  // namespace

ScopedImmutable::ScopedImmutable(std::string path) : path_(std::move(path)) {
    applied_ = changeImmutable(path_, true);
}

// Must run before the TempDir holding the path is destroyed, so declare this object after it: an
// immutable entry makes the removal fail, and TempDir ignores that error.
ScopedImmutable::~ScopedImmutable() {
    if (applied_) changeImmutable(path_, false);
}

OpenCounter::OpenCounter(const std::string& path) {
    fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    // Closes are watched too: identical events in a row are merged into one
    // by inotify, and open, close, open, close never repeats in a row.
    if (fd_ >= 0) watch_ = ::inotify_add_watch(fd_, path.c_str(), IN_OPEN | IN_CLOSE_NOWRITE | IN_CLOSE_WRITE);
}

OpenCounter::~OpenCounter() {
    if (fd_ >= 0) ::close(fd_);
}

int OpenCounter::opens() {
    if (!valid()) return -1;
    // Events are queued when the open happens, so every open made before
    // this call is already there.
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        // The descriptor is non-blocking, so an empty queue gives -1 and ends the loop instead of
        // waiting.
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n <= 0) break;
        for (ssize_t at = 0; at < n;) {
            inotify_event event;
            std::memcpy(&event, buffer + at, sizeof event);
            // opens_ is kept between calls: after two opens and later one more, successive calls
            // return 2 and 3.
            if (event.mask & IN_OPEN) ++opens_;
            // One read can hold several events of varying length, so each step covers the fixed
            // header and the len bytes of name after it.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event.len);
        }
    }
    return opens_;
}

std::int64_t treeBytes(const std::string& folder) {
    std::int64_t total = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_symlink() || entry.is_directory()) continue;
        // Sockets, FIFOs and devices count as 0, because file_size is only meaningful for regular
        // files here.
        total += static_cast<std::int64_t>(fs::symlink_status(entry.path()).type() == fs::file_type::regular
                                               ? entry.file_size()
                                               : 0);
    }
    return total;
}

namespace {

plist_t toNode(const PlistValue& v);

plist_t dictNode(const PlistDict& dict) {
    plist_t node = plist_new_dict();
    // The dictionary takes ownership of the child, which is why encodePlist frees only the root. A
    // repeated key replaces the earlier value.
    for (const auto& [key, value] : dict) plist_dict_set_item(node, key.c_str(), toNode(value));
    return node;
}

plist_t toNode(const PlistValue& v) {
    if (auto s = std::get_if<std::string>(&v.value)) return plist_new_string(s->c_str());
    // Integers are stored as unsigned, so values are expected to be zero or more.
    if (auto i = std::get_if<std::int64_t>(&v.value)) return plist_new_uint(static_cast<std::uint64_t>(*i));
    if (auto b = std::get_if<bool>(&v.value)) return plist_new_bool(*b ? 1 : 0);
    if (auto a = std::get_if<PlistArray>(&v.value)) {
        plist_t node = plist_new_array();
        for (const auto& item : *a) plist_array_append_item(node, toNode(item));
        return node;
    }
    return dictNode(std::get<PlistDict>(v.value));
}

}  // namespace

std::string encodePlist(const PlistDict& dict, PlistFormat format) {
    plist_t node = dictNode(dict);
    char* data = nullptr;
    std::uint32_t length = 0;
    if (format == PlistFormat::xml)
        plist_to_xml(node, &data, &length);
    else
        plist_to_bin(node, &data, &length);
    // The length is passed because binary property lists can contain zero bytes; the copy is made
    // before the buffer is freed.
    std::string bytes(data, length);
    std::free(data);
    plist_free(node);
    return bytes;
}

PlistDict appInfo(const std::string& name, const std::string& identifier, const std::string& version) {
    // The name doubles as the executable's name, so a program for this bundle belongs under that
    // name in Contents/MacOS.
    return {{"CFBundlePackageType", "APPL"},
            {"CFBundleName", name},
            {"CFBundleIdentifier", identifier},
            {"CFBundleShortVersionString", version},
            {"CFBundleExecutable", name}};
}

// An existing bundle is not cleared: Info.plist is rewritten and other files stay. No executable
// is put into Contents/MacOS; tests that need one add it.
std::string makeBundle(const std::string& folder, const std::string& bundleName, const PlistDict& info,
                       PlistFormat format) {
    const std::string bundle = folder + "/" + bundleName;
    fs::create_directories(bundle + "/Contents/MacOS");
    writeFile(bundle + "/Contents/Info.plist", encodePlist(info, format));
    return bundle;
}

TempHome::TempHome() {
    fs::create_directories(dir_.path() + "/Library");
    fs::create_directories(dir_.path() + "/Applications");
}

}  // namespace skarbo::testing
