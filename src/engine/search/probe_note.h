#pragma once
// What the search did with one candidate location, for a caller that shows
// its reasoning.
#include <functional>
#include <string>

#include "engine/records.h"

namespace skarbo {

struct ProbeNote {
    enum class Verdict {
        found,
        notThere,
        unsafeName,    // the name could climb out of its folder or reach deeper
        wrongKind,     // neither a regular file nor a folder
        restricted,    // protected by the system
        link,          // reached through a symbolic link
        holdsBundle,   // the candidate is, or holds, the application bundle
        insideBundle,  // the candidate lies inside the application bundle
        ownData,       // this program's own data
        duplicate,     // already found through an earlier probe
        sharedFolder,  // a folder the desktop keeps for every application, or one holding it
    };
    std::string path;  // the candidate; for an unsafe name, the folder it was meant for
    // What the candidate was built from: the identifier, a name or a group;
    // for an AppImage's integration files, its path or the MD5 of its URI.
    std::string name;
    ReviewItem::Kind kind = ReviewItem::Kind::application;
    ReviewItem::Match match = ReviewItem::Match::bundle;
    Verdict verdict = Verdict::notThere;
};
using ProbeObserver = std::function<void(const ProbeNote&)>;

}  // namespace skarbo
