#include "workspace/frop_sound.h"

#include <QFile>
#include <QSoundEffect>
#include <QUrl>

// The resources of a static library are registered by the program that links
// it only when something refers to them; this is that reference, made once.
static void registerSoundResources() {
    static const bool registered = [] {
        Q_INIT_RESOURCE(frop_sound);
        return true;
    }();
    (void)registered;
}

namespace skarbo {

namespace {

// QSoundEffect decodes its source in the background; a play() issued while
// it loads starts as soon as the data is ready. With no audio device it
// warns once and stays silent.
class SoundEffectPlayer final : public FropPlayer {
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

FropSound::FropSound(FropPlayerLoader loader, QObject* parent)
    : QObject(parent), loader_(loader ? std::move(loader) : FropPlayerLoader(&FropSound::loadResource)) {
    registerSoundResources();
}

FropSound::~FropSound() = default;

QString FropSound::resourcePath() { return QStringLiteral(":/sounds/Frop.wav"); }

std::unique_ptr<FropPlayer> FropSound::loadResource() {
    if (!QFile::exists(resourcePath())) return nullptr;
    return std::make_unique<SoundEffectPlayer>(QUrl(QStringLiteral("qrc") + resourcePath()));
}

void FropSound::play() {
    if (!player_) player_ = loader_();
    if (!player_) return;
    if (!player_->playFromStart()) player_.reset();
}

}  // namespace skarbo
