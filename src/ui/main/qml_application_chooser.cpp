#include "qml_application_chooser.h"

#include <utility>

namespace skarbo {

QmlApplicationChooser::~QmlApplicationChooser() {
    // A panel that never answered still owes its caller an answer.
    if (done_) std::exchange(done_, {})(std::nullopt);
}

void QmlApplicationChooser::choose(const ChooserSettings& settings, Done done) {
    if (done_) std::exchange(done_, {})(std::nullopt);
    done_ = std::move(done);
    emit chooseRequested(QString::fromStdString(settings.title), QString::fromStdString(settings.acceptLabel),
                         QUrl::fromLocalFile(QString::fromStdString(settings.startFolder)));
}

void QmlApplicationChooser::finish(const QUrl& chosen) {
    if (!done_) return;
    auto done = std::exchange(done_, {});
    if (chosen.isLocalFile() && !chosen.toLocalFile().isEmpty())
        done(chosen.toLocalFile().toStdString());
    else
        done(std::nullopt);
}

}  // namespace skarbo
