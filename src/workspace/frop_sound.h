#pragma once
// The short sound that marks a frop which moved something. The settings
// window's preview plays it too.
#include <functional>
#include <memory>

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace skarbo {

// Something that can play the loaded sound.
class FropPlayer {
public:
    virtual ~FropPlayer() = default;
    // Plays from the beginning, restarting the sound if it is still playing.
    // False when the sound has turned out to be unplayable (its data could
    // not be decoded); the player is then dropped and the next play loads
    // the sound again.
    virtual bool playFromStart() = 0;
};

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
    // A player of the resource, or nothing when the resource is missing.
    static std::unique_ptr<FropPlayer> loadResource();

private:
    FropPlayerLoader loader_;
    std::unique_ptr<FropPlayer> player_;
};

}  // namespace skarbo
