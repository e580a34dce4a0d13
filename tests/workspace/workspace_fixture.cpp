/*
 * Lets a test hold the workspace's background work at a chosen point and release it when ready.
 * Each gate hands out a function that shares the gate's mutex-guarded state: the worker reports
 * its arrival there and waits, while the test reads the counters and lets it go. WorkspaceRig
 * builds a Workspace around such functions with a thread pool of its own, and its helpers start an
 * action and then run the GUI thread's events until the result has arrived.
 */
#include "workspace/workspace_fixture.h"

#include <QCoreApplication>
#include <QTest>

#include <algorithm>
#include <chrono>

namespace skarbo::testing {

// ---------------------------------------------------------------------------

ScanFunction ScanGate::function() {
    return [state = state_](const UninstallScanner& scanner, const std::string& url, std::stop_token stop) {
        {
            std::unique_lock lock(state->mutex);
            state->urls.push_back(url);
            ++state->entered[url];
            state->changed.notify_all();
            // Permits are counted per URL and used up one per scan, so one given before the scan
            // arrives is not lost.
            const auto permitted = [&] { return state->permits[url] > 0; };
            // Plays a scan that finishes although it was told to stop: the request is counted, but
            // the result is delivered all the same.
            if (state->ignoresStop[url]) {
                state->changed.wait(lock, permitted);
                if (stop.stop_requested()) ++state->stopsSeen[url];
                --state->permits[url];
                // Released before the real scan, so that other scans and the test's own calls are
                // not blocked while it runs.
                lock.unlock();
                return scanner.scan(url);
            }
            // Wakes on a permit or on a stop request. The stop is checked first, so when both are
            // there the scan is cancelled and the permit stays for the next one.
            state->changed.wait(lock, stop, permitted);
            if (stop.stop_requested()) {
                ++state->stopsSeen[url];
                throw ScanCancelled();
            }
            --state->permits[url];
        }
        return scanner.scan(url, stop);
    };
}

void ScanGate::letThrough(const std::string& url) {
    std::lock_guard lock(state_->mutex);
    ++state_->permits[url];
    state_->changed.notify_all();
}

void ScanGate::ignoreStop(const std::string& url) {
    std::lock_guard lock(state_->mutex);
    // Read once when a scan enters, so it has to be set before the scan starts.
    state_->ignoresStop[url] = true;
}

int ScanGate::entered(const std::string& url) const {
    std::lock_guard lock(state_->mutex);
    return state_->entered[url];
}

int ScanGate::stopsSeen(const std::string& url) const {
    std::lock_guard lock(state_->mutex);
    return state_->stopsSeen[url];
}

std::vector<std::string> ScanGate::urls() const {
    std::lock_guard lock(state_->mutex);
    return state_->urls;
}

// ---------------------------------------------------------------------------

MoverGate::MoverGate(TrashMover inner) { state_->inner = std::move(inner); }

TrashMover MoverGate::function() {
    return [state = state_](const std::vector<ReviewItem>& items, const InstalledApp& app) {
        {
            std::unique_lock lock(state->mutex);
            ++state->calls;
            state->changed.notify_all();
            // Unlike a scan permit, opening is permanent: it frees the waiting call and those that
            // come later.
            state->changed.wait(lock, [&] { return state->open; });
        }
        return state->inner(items, app);
    };
}

void MoverGate::open() {
    std::lock_guard lock(state_->mutex);
    state_->open = true;
    state_->changed.notify_all();
}

int MoverGate::calls() const {
    std::lock_guard lock(state_->mutex);
    return state_->calls;
}

bool MoverGate::waitUntilEntered() {
    // The mover is started by a queued call; keep the GUI thread's events
    // flowing while waiting for it.
    return QTest::qWaitFor([this] { return calls() > 0; }, kPatience);
}

// ---------------------------------------------------------------------------

namespace {

class CountingPlayer final : public FropPlayer {
public:
    explicit CountingPlayer(int& plays) : plays_(plays) {}
    bool playFromStart() override {
        ++plays_;
        return true;
    }

private:
    // Refers to the counter in the SoundCounter's state, which must outlive the player.
    int& plays_;
};

}  // namespace

FropPlayerLoader SoundCounter::loader() {
    return [state = state_]() -> std::unique_ptr<FropPlayer> {
        ++state->loads;
        return std::make_unique<CountingPlayer>(state->plays);
    };
}

// ---------------------------------------------------------------------------

WorkspaceRig::WorkspaceRig(const ExampleHome& home, ScanFunction scan, TrashMover mover, ListFunction list) {
    // A scan held at a gate occupies its thread, so the pool needs room for others to run beside
    // it.
    pool.setMaxThreadCount(16);
    WorkspaceSetup setup;
    setup.home = home.home.path();
    setup.ownBundle = home.ownBundle;
    setup.applicationRoots = std::vector<std::string>{home.home / "Applications"};
    setup.listApps = std::move(list);
    setup.scan = std::move(scan);
    setup.moveToTrash = std::move(mover);
    setup.soundLoader = sound.loader();
    setup.workers = &pool;
    workspace = std::make_unique<Workspace>(std::move(setup));
}

// The workspace goes first, while the pool and the sound counter it uses still exist.
WorkspaceRig::~WorkspaceRig() { workspace.reset(); }

void WorkspaceRig::settle() {
    // A result handed over may start more work (a frop's check starts the
    // mover), so repeat until nothing is left running.
    do {
        // Waits without a time limit, so a gate that is still closed would block here for good.
        pool.waitForDone();
        QCoreApplication::sendPostedEvents();
    } while (!pool.waitForDone(0));
}

bool WorkspaceRig::refresh() {
    workspace->refreshApps();
    return QTest::qWaitFor([this] { return !workspace->isLoadingApps(); }, kPatience);
}

bool WorkspaceRig::scanToReview(const std::string& url) {
    workspace->scan(q(url));
    // A scan that ends without a review also clears the URL, hence the second condition.
    return QTest::qWaitFor([this] { return !workspace->scanningUrl(); }, kPatience) && workspace->review();
}

bool WorkspaceRig::fropToEnd(bool playSound) {
    workspace->frop(playSound);
    settle();
    return !workspace->isFropping();
}

std::optional<ReviewItem> itemAt(const Workspace& workspace, const std::string& url) {
    if (!workspace.review()) return std::nullopt;
    for (const auto& item : workspace.review()->items)
        if (item.url == url) return item;
    return std::nullopt;
}

std::vector<std::string> urlsOf(const std::vector<ReviewItem>& items) {
    std::vector<std::string> urls;
    for (const auto& item : items) urls.push_back(item.url);
    return urls;
}

}  // namespace skarbo::testing
