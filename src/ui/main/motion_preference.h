#pragma once
// MotionPreference: whether the desktop asks for reduced motion. Read once
// per process, on a worker thread; until the answer comes, and whenever the
// desktop cannot be asked, motion is allowed.
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace skarbo {

class MotionPreference : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool reduceMotion READ reduceMotion NOTIFY reduceMotionChanged)

public:
    explicit MotionPreference(QObject* parent = nullptr);

    bool reduceMotion() const { return reduceMotion_; }

signals:
    void reduceMotionChanged();

private:
    void apply(bool reduce);

    bool reduceMotion_ = false;
};

}  // namespace skarbo
