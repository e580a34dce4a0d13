// The sound module: the frop sound played with QtMultimedia, built as a
// library of its own that the program loads at the first sound it plays.
// Linked into the program, QtMultimedia and the dozen audio libraries under
// it (PulseAudio, FLAC, Opus, Vorbis, MP3, ...) were loaded, relocated and
// set up at every start, about 1.7 MB, for a sound that many runs never
// play.
#include <QSoundEffect>

#include "workspace/frop_player.h"

namespace {

// QSoundEffect decodes its source in the background; a play() issued while
// it loads starts as soon as the data is ready. With no audio device it
// warns once and stays silent.
class SoundEffectPlayer final : public skarbo::FropPlayer {
public:
    explicit SoundEffectPlayer(const QUrl& source) { effect_.setSource(source); }

    bool playFromStart() override {
        if (effect_.status() == QSoundEffect::Error) return false;
        // stop() rewinds, so a play during playback starts over.
        effect_.stop();
        effect_.play();
        return true;
    }

private:
    QSoundEffect effect_;
};

}  // namespace

extern "C" Q_DECL_EXPORT skarbo::FropPlayer* skarboMakeFropPlayer(const QUrl& source) {
    return new SoundEffectPlayer(source);
}
