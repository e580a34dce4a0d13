#include "engine/catalogue_cache.h"

#include "host/fs/paths.h"

namespace skarbo {

template <typename Value>
Value CatalogueCache::lookUp(const std::string& bundle, std::optional<Remembered<Value>> Bundle::*slot,
                             const std::string& path, const std::optional<host::ContentStamp>& stamp,
                             const std::function<Value()>& read) {
    // The stamp is taken before the read: what is read is at least as new as
    // the stamp, and any later change moves the stamp, so the next look-up
    // reads again. The one change a stamp can miss is a rewrite in place to
    // the same size within one tick of the file system's clock after a read;
    // bundles are installed and updated by replacing files, which always
    // gives a new inode.
    if (stamp) {
        const std::lock_guard lock(mutex_);
        if (const auto it = bundles_.find(bundle); it != bundles_.end()) {
            const auto& remembered = it->second.*slot;
            if (remembered && remembered->path == path && remembered->stamp == *stamp) return remembered->value;
        }
    }
    Value value = read();
    const std::lock_guard lock(mutex_);
    ++reads_;
    auto& remembered = bundles_[bundle].*slot;
    if (stamp)
        remembered = Remembered<Value>{path, *stamp, value};
    else
        remembered.reset();
    return value;
}

CatalogueCache::Info CatalogueCache::info(const std::string& bundle, const std::function<Info()>& read) {
    const std::string path = host::appending(bundle, "Contents/Info.plist");
    return lookUp(bundle, &Bundle::info, path, host::contentStamp(path), read);
}

CatalogueCache::Groups CatalogueCache::groups(const std::string& bundle, const std::string& executable,
                                              const std::function<Groups()>& read) {
    return lookUp(bundle, &Bundle::groups, executable, host::contentStamp(executable), read);
}

CatalogueCache::Groups CatalogueCache::groups(const std::string& bundle, const std::string& executable,
                                              const host::ContentStamp& stamp, const std::function<Groups()>& read) {
    return lookUp(bundle, &Bundle::groups, executable, std::optional(stamp), read);
}

void CatalogueCache::keepOnly(const std::set<std::string>& bundles) {
    const std::lock_guard lock(mutex_);
    // A helper inside a kept bundle stays: it is read with its application.
    const auto kept = [&bundles](std::string path) {
        for (;;) {
            if (bundles.contains(path)) return true;
            const auto slash = path.rfind('/');
            if (slash == std::string::npos || slash == 0) return false;
            path.resize(slash);
        }
    };
    std::erase_if(bundles_, [&kept](const auto& entry) { return !kept(entry.first); });
}

std::uint64_t CatalogueCache::readCount() const {
    const std::lock_guard lock(mutex_);
    return reads_;
}

}  // namespace skarbo
