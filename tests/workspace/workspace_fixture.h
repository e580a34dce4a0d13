#pragma once
// A workspace over the example home whose background work runs on a pool
// the test owns, and seams that hold a scan or a frop until the test lets
// it go.
#include <QString>
#include <QThreadPool>

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "support/example_home.h"
#include "support/fixtures.h"
#include "workspace/workspace.h"

namespace skarbo::testing {

// How long a test waits for background work before it gives up. Only a
// failing test ever waits this long.
inline constexpr int kPatience = 20000;

inline QString q(const std::string& s) { return QString::fromStdString(s); }

// Holds each scan until the test lets its URL through. While held, a scan
// ends as cancelled when its stop is requested, unless it was made to ignore
// the stop: it then waits to be let through and returns whatever the scanner
// gives without a stop token, as a scan that misses its checkpoints would.
class ScanGate {
public:
    ScanFunction function();

    void letThrough(const std::string& url);
    void ignoreStop(const std::string& url);
    int entered(const std::string& url) const;
    int stopsSeen(const std::string& url) const;
    std::vector<std::string> urls() const;

private:
    struct State {
        std::mutex mutex;
        std::condition_variable_any changed;
        std::map<std::string, int> permits;
        std::map<std::string, int> entered;
        std::map<std::string, int> stopsSeen;
        std::map<std::string, bool> ignoresStop;
        std::vector<std::string> urls;  // as handed to the scan, in call order
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

// A mover that waits until the test opens it, then calls `inner`.
class MoverGate {
public:
    explicit MoverGate(TrashMover inner);
    TrashMover function();
    void open();
    int calls() const;
    bool waitUntilEntered();

private:
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        bool open = false;
        int calls = 0;
        TrashMover inner;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

// Counts loads and plays of the frop sound.
class SoundCounter {
public:
    FropPlayerLoader loader();
    int loads() const { return state_->loads; }
    int plays() const { return state_->plays; }

private:
    struct State {
        int loads = 0;
        int plays = 0;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

// A workspace over an ExampleHome with its catalogue reading only the home's
// Applications folder. `settle()` waits until every piece of background work
// has ended and its result has been handed to the workspace.
struct WorkspaceRig {
    QThreadPool pool;
    SoundCounter sound;
    std::unique_ptr<Workspace> workspace;

    explicit WorkspaceRig(const ExampleHome& home, ScanFunction scan = {}, TrashMover mover = {},
                          ListFunction list = {});
    ~WorkspaceRig();

    Workspace& operator*() { return *workspace; }
    Workspace* operator->() { return workspace.get(); }

    void settle();
    // Each returns false when the state did not arrive.
    bool refresh();
    bool scanToReview(const std::string& url);
    bool fropToEnd(bool playSound = true);
};

// The review's item at `url`.
std::optional<ReviewItem> itemAt(const Workspace& workspace, const std::string& url);
std::vector<std::string> urlsOf(const std::vector<ReviewItem>& items);

}  // namespace skarbo::testing
