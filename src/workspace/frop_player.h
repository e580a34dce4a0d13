#pragma once
// Something that plays the frop sound once it is loaded: the one type the
// workspace and the sound module (frop_sound_module.cpp) share.
#include <QUrl>

namespace skarbo {

class FropPlayer {
public:
    virtual ~FropPlayer() = default;
    // Plays from the beginning, restarting the sound if it is still playing.
    // False when the sound has turned out to be unplayable (its data could
    // not be decoded); the player is then dropped and the next play loads
    // the sound again.
    virtual bool playFromStart() = 0;
};

// The function the sound module exports: a player of the sound at `source`
// (a "qrc:" address), which the caller owns.
using FropPlayerMaker = FropPlayer* (*)(const QUrl& source);
inline constexpr const char* kFropPlayerMakerName = "skarboMakeFropPlayer";

}  // namespace skarbo
