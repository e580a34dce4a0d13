#include "qml_application_chooser.h"

#include <QCoreApplication>

#include <utility>

#include "host/fs/file_status.h"

namespace skarbo {

QmlApplicationChooser::~QmlApplicationChooser() {
    // A panel that never answered still owes its caller an answer.
    if (done_) std::exchange(done_, {})(std::nullopt);
}

void QmlApplicationChooser::choose(const ChooserSettings& settings, Done done) {
    if (done_) std::exchange(done_, {})(std::nullopt);
    done_ = std::move(done);
    // The workspace words the panel in English; the panel's own texts,
    // translated under its name, are the same words.
    emit chooseRequested(QCoreApplication::translate("ApplicationPicker", settings.title.c_str()),
                         QCoreApplication::translate("ApplicationPicker", settings.acceptLabel.c_str()),
                         QUrl::fromLocalFile(openingFolder(settings)));
}

QString QmlApplicationChooser::openingFolder(const ChooserSettings& settings) {
    if (host::isFolder(settings.startFolder)) return QString::fromStdString(settings.startFolder);
    for (const auto& folder : settings.fallbackFolders)
        if (host::isFolder(folder)) return QString::fromStdString(folder);
    return QString::fromStdString(settings.startFolder);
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
