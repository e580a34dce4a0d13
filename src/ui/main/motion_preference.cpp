#include "motion_preference.h"

#include <QFuture>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

#include <optional>

#include "host/desktop/desktop_settings.h"

namespace skarbo {

namespace {

// The one reading of the process, started by the first instance.
QFuture<std::optional<bool>> desktopReading() {
    static const QFuture<std::optional<bool>> reading =
        QtConcurrent::run([] { return host::desktopAnimationsEnabled(); });
    return reading;
}

}  // namespace

MotionPreference::MotionPreference(QObject* parent) : QObject(parent) {
    // One watcher per instance: each engine has its own singleton, and all
    // of them share the one reading.
    auto* watcher = new QFutureWatcher<std::optional<bool>>(this);
    connect(watcher, &QFutureWatcher<std::optional<bool>>::finished, this, [this, watcher] {
        const std::optional<bool> animationsEnabled = watcher->result();
        apply(animationsEnabled.has_value() && !*animationsEnabled);
    });
    watcher->setFuture(desktopReading());
}

void MotionPreference::apply(bool reduce) {
    if (reduce == reduceMotion_) return;
    reduceMotion_ = reduce;
    emit reduceMotionChanged();
}

}  // namespace skarbo
