#pragma once
// The application panel of the window: the workspace asks it to choose, it
// asks the window's picker to open, and the picker's answer comes back
// through finish().
#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include "workspace/application_chooser.h"

namespace skarbo {

class QmlApplicationChooser : public QObject, public ApplicationChooser {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The program makes the one chooser and hands it to the main window.")

public:
    using QObject::QObject;
    ~QmlApplicationChooser() override;

    void choose(const ChooserSettings& settings, Done done) override;

    // The picker's answer: the chosen bundle, or an empty URL when the
    // picker was cancelled.
    Q_INVOKABLE void finish(const QUrl& chosen);

    // Where the picker opens: the start folder when it exists, else the
    // first fallback folder that does; the start folder when none does.
    static QString openingFolder(const ChooserSettings& settings);

signals:
    void chooseRequested(const QString& title, const QString& acceptLabel, const QUrl& startFolder);

private:
    Done done_;
};

}  // namespace skarbo
