#pragma once
// What the scanner has read from installed bundles, kept between scans: each
// bundle's information property list and the app groups of its executable's
// signature, each with the content stamp of the file it came from. A file is
// read again only when its stamp has changed, so checking a scan's items
// against every installed application costs a stamp per file, not a parse.
//
// Why an object with an owner and not a table inside the scanner: the
// scanner is an immutable value copied into every task, and a process-wide
// table would let two workspaces (or two tests) see each other's reads and
// would never be dropped. The workspace and skarbo-cli each hold one cache
// for as long as they live and hand it to the scanner. Listing and scans run
// on worker threads, and a newer scan may start before a cancelled one has
// stopped, so every use takes the lock; files are read outside it, and two
// threads reading the same file at once only do the work twice.
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "host/fs/file_status.h"
#include "host/bundle/property_list.h"

namespace skarbo {

class CatalogueCache {
public:
    using Info = std::optional<host::StringDictionary>;
    using Groups = std::vector<std::string>;

    CatalogueCache() = default;
    CatalogueCache(const CatalogueCache&) = delete;
    CatalogueCache& operator=(const CatalogueCache&) = delete;

    // What `read` gives for the information property list of `bundle`
    // ("Contents/Info.plist"), remembered while that file's content stamp
    // stays the same. A file without a stamp (missing, unreadable) is read
    // every time.
    Info info(const std::string& bundle, const std::function<Info()>& read);
    // What `read` gives for the app groups of the bundle's executable at
    // `executable`, remembered while it is the same file with the same stamp.
    Groups groups(const std::string& bundle, const std::string& executable, const std::function<Groups()>& read);
    // The same with the executable's stamp already taken by the caller.
    Groups groups(const std::string& bundle, const std::string& executable, const host::ContentStamp& stamp,
                  const std::function<Groups()>& read);

    // Forgets every bundle that is neither in `bundles` nor inside one of
    // them (a helper application): those that went away.
    void keepOnly(const std::set<std::string>& bundles);

    // How many times a `read` has run: every miss counts once.
    std::uint64_t readCount() const;

private:
    template <typename Value>
    struct Remembered {
        std::string path;
        host::ContentStamp stamp;
        Value value;
    };
    struct Bundle {
        std::optional<Remembered<Info>> info;
        std::optional<Remembered<Groups>> groups;
    };

    template <typename Value>
    Value lookUp(const std::string& bundle, std::optional<Remembered<Value>> Bundle::*slot, const std::string& path,
                 const std::optional<host::ContentStamp>& stamp, const std::function<Value()>& read);

    mutable std::mutex mutex_;
    std::map<std::string, Bundle> bundles_;
    std::uint64_t reads_ = 0;
};

}  // namespace skarbo
