#pragma once
// The short sound that marks a frop which moved something. The settings
// window's preview plays it too.
#include <functional>
#include <memory>

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "workspace/frop_player.h"

namespace skarbo {

// Makes a player for the sound, or nothing when the sound cannot be loaded.
using FropPlayerLoader = std::function<std::unique_ptr<FropPlayer>()>;

class FropSound : public QObject {
    Q_OBJECT
    // Reached through the workspace's `sound`; never made by a view.
    QML_ANONYMOUS

public:
    // An empty loader plays "Frop.wav" from the program's resources.
    explicit FropSound(FropPlayerLoader loader = {}, QObject* parent = nullptr);
    ~FropSound() override;

    // Loads the sound on the first call that manages to, then plays it from
    // its start. Without the resource, or when it cannot be decoded, the call
    // is silent; with no audio device the sound plays nowhere.
    Q_INVOKABLE void play();

    bool isLoaded() const { return player_ != nullptr; }

    // ":/sounds/Frop.wav".
    static QString resourcePath();
    // The sound module that the program plays the sound with: the file the
    // package installs under the library folder, found from the folder of
    // the program's executable as the install lays them out (a build tree
    // is laid out the same way). Never looked for anywhere else.
    static QString modulePath();
    // The same, for a program in the folder `programFolder`.
    static QString modulePathFor(const QString& programFolder);
    // A player of the resource through the sound module at `module`, or
    // nothing when the resource is missing or the module cannot be loaded.
    static std::unique_ptr<FropPlayer> loadResource(const QString& module = modulePath());

private:
    FropPlayerLoader loader_;
    std::unique_ptr<FropPlayer> player_;
};

}  // namespace skarbo
