#pragma once
// Builders for test fixtures: temporary folders, homes laid out like a Mac
// home, application bundles with XML or binary information property lists.
#include <cstdint>
#include <sys/types.h>

#include <initializer_list>
#include <iosfwd>
#include <map>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/records.h"

namespace skarbo::host {
// Readable failure output for a stamp (the host's FileIdentity), found by
// the argument's own namespace.
void PrintTo(const FileIdentity& stamp, std::ostream* out);
}  // namespace skarbo::host

namespace skarbo {
// Readable failure output for the engine's records.
void PrintTo(const InstalledApp& app, std::ostream* out);
void PrintTo(const ReviewItem& item, std::ostream* out);
void PrintTo(const AppReference& app, std::ostream* out);
}  // namespace skarbo

namespace skarbo::testing {

// A fresh folder under $TMPDIR (symbolic links in its path resolved), removed
// with everything in it when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& relative) const { return path_ + "/" + relative; }

private:
    std::string path_;
};

// Sets an environment variable for the life of the object, restoring the old value.
class ScopedEnv {
public:
    ScopedEnv(std::string name, const std::string& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    bool hadValue_ = false;
    std::string oldValue_;
};

// Sets the process umask for the life of the object, restoring the old one.
class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask);
    ~ScopedUmask();
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

private:
    mode_t old_;
};

// The permission bits of the object at `path` (a final link not followed); 0 when there is none.
mode_t permissions(const std::string& path);
// The entry names of a folder, hidden ones included, sorted; empty when it cannot be listed.
std::vector<std::string> namesIn(const std::string& folder);

void makeFolders(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);
std::string readFile(const std::string& path);
void makeSymlink(const std::string& target, const std::string& linkPath);
// A file of `size` bytes (zeros), its folders created.
void writeSizedFile(const std::string& path, std::int64_t size);

// Sets the immutable attribute of a file or folder (the host reports it as
// the restricted flag) and clears it again when the object goes, so the
// temporary folder can be removed. applied() is false when the file system
// or the caller cannot set it; tests then skip.
class ScopedImmutable {
public:
    explicit ScopedImmutable(std::string path);
    ~ScopedImmutable();
    ScopedImmutable(const ScopedImmutable&) = delete;
    ScopedImmutable& operator=(const ScopedImmutable&) = delete;
    bool applied() const { return applied_; }

private:
    std::string path_;
    bool applied_ = false;
};

// Counts how many times the file at `path` is opened for reading, by any
// code path of this process or another, from construction on (inotify).
// Opens alone are counted: a stamp or a status call does not open the file.
// valid() is false when inotify is unavailable; tests then skip.
class OpenCounter {
public:
    explicit OpenCounter(const std::string& path);
    ~OpenCounter();
    OpenCounter(const OpenCounter&) = delete;
    OpenCounter& operator=(const OpenCounter&) = delete;
    bool valid() const { return fd_ >= 0 && watch_ >= 0; }
    // Opens seen so far (the events queued up to now are read first).
    int opens();

private:
    int fd_ = -1;
    int watch_ = -1;
    int opens_ = 0;
};

// Sum of the logical sizes of every entry below `folder` that is neither a
// folder nor a symbolic link; links are not followed.
std::int64_t treeBytes(const std::string& folder);

// A property list value: string, integer, boolean, array of values or dictionary.
struct PlistValue;
using PlistArray = std::vector<PlistValue>;
using PlistDict = std::vector<std::pair<std::string, PlistValue>>;
struct PlistValue {
    std::variant<std::string, std::int64_t, bool, PlistArray, PlistDict> value;
    PlistValue(const char* s) : value(std::string(s)) {}
    PlistValue(std::string s) : value(std::move(s)) {}
    PlistValue(std::int64_t i) : value(i) {}
    PlistValue(int i) : value(std::int64_t{i}) {}
    PlistValue(bool b) : value(b) {}
    PlistValue(PlistArray a) : value(std::move(a)) {}
    PlistValue(PlistDict d) : value(std::move(d)) {}
};

enum class PlistFormat { xml, binary };
std::string encodePlist(const PlistDict& dict, PlistFormat format);

// The usual keys of an application's Info.plist.
PlistDict appInfo(const std::string& name, const std::string& identifier,
                  const std::string& version = "1.0");

// Writes `folder`/`bundleName`/Contents/Info.plist and Contents/MacOS/;
// returns the bundle's path.
std::string makeBundle(const std::string& folder, const std::string& bundleName, const PlistDict& info,
                       PlistFormat format = PlistFormat::xml);

// A home folder in a temporary folder, with Library/ and Applications/.
class TempHome {
public:
    TempHome();
    const std::string& path() const { return dir_.path(); }
    std::string library() const { return dir_.path() + "/Library"; }
    std::string operator/(const std::string& relative) const { return dir_ / relative; }

private:
    TempDir dir_;
};

}  // namespace skarbo::testing
