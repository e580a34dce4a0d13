#include "workspace/frop_sound.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibrary>
#include <QLoggingCategory>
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

Q_LOGGING_CATEGORY(lcSound, "skarbo.sound", QtWarningMsg)

}  // namespace

FropSound::FropSound(FropPlayerLoader loader, QObject* parent)
    : QObject(parent), loader_(loader ? std::move(loader) : FropPlayerLoader([] { return loadResource(); })) {
    registerSoundResources();
}

FropSound::~FropSound() = default;

QString FropSound::resourcePath() { return QStringLiteral(":/sounds/Frop.wav"); }

QString FropSound::modulePath() { return modulePathFor(QCoreApplication::applicationDirPath()); }

QString FropSound::modulePathFor(const QString& programFolder) {
    return programFolder + QStringLiteral("/" SKARBO_SOUND_MODULE_FROM_PROGRAM);
}

std::unique_ptr<FropPlayer> FropSound::loadResource(const QString& module) {
    if (!QFile::exists(resourcePath())) return nullptr;
    // An absolute path: the loader looks nowhere else. The module stays
    // loaded for the players it made.
    QLibrary library(module);
    const auto make = reinterpret_cast<FropPlayerMaker>(library.resolve(kFropPlayerMakerName));
    if (!make) {
        // Silent, as without an audio device; said where asked for.
        qCInfo(lcSound, "no frop sound: %s", qUtf8Printable(library.errorString()));
        return nullptr;
    }
    return std::unique_ptr<FropPlayer>(make(QUrl(QStringLiteral("qrc") + resourcePath())));
}

void FropSound::play() {
    if (!player_) player_ = loader_();
    if (!player_) return;
    if (!player_->playFromStart()) player_.reset();
}

}  // namespace skarbo
