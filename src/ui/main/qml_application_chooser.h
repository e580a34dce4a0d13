#pragma once
// The application panel of the window: the workspace asks it to choose, it
// asks the QML folder dialog to open, and the dialog's answer comes back
// through finish().
#include <QObject>
#include <QString>
#include <QUrl>

#include "workspace/application_chooser.h"

namespace skarbo {

class QmlApplicationChooser : public QObject, public ApplicationChooser {
    Q_OBJECT

public:
    using QObject::QObject;
    ~QmlApplicationChooser() override;

    void choose(const ChooserSettings& settings, Done done) override;

    // The dialog's answer: the chosen folder, or an empty URL when the
    // dialog was cancelled.
    Q_INVOKABLE void finish(const QUrl& chosen);

signals:
    void chooseRequested(const QString& title, const QString& acceptLabel, const QUrl& startFolder);

private:
    Done done_;
};

}  // namespace skarbo
