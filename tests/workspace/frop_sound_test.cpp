// The frop sound: loaded by the first play that manages to, reused after
// that, silent without a usable sound; and the bundled Frop.wav itself.
#include <QFile>
#include <QFileInfo>
#include <QSoundEffect>
#include <QTest>
#include <QtEndian>

#include <memory>
#include <vector>

#include "workspace/frop_sound.h"
#include "workspace/suite.h"

namespace skarbo::testing {

namespace {

// A loader that fails for the first `failures` loads; each player it makes
// reports the sound unplayable for its first `unplayable` plays.
struct ScriptedLoader {
    struct Log {
        int loads = 0;
        int played = 0;  // plays that started the sound
    };
    std::shared_ptr<Log> log = std::make_shared<Log>();
    int failures = 0;
    int unplayable = 0;

    FropPlayerLoader loader() {
        return [log = log, failures = failures, unplayable = unplayable]() -> std::unique_ptr<FropPlayer> {
            if (++log->loads <= failures) return nullptr;
            struct Player final : FropPlayer {
                std::shared_ptr<Log> log;
                int unplayable;
                bool playFromStart() override {
                    if (unplayable-- > 0) return false;
                    ++log->played;
                    return true;
                }
            };
            auto player = std::make_unique<Player>();
            player->log = log;
            player->unplayable = unplayable;
            return player;
        };
    }
};

}  // namespace

class FropSoundTest : public QObject {
    Q_OBJECT

private slots:
    void loadsOnceAndRestartsEveryPlay() {
        ScriptedLoader script;
        FropSound sound(script.loader());
        QVERIFY(!sound.isLoaded());
        sound.play();
        sound.play();  // while the first may still be playing: from the start again
        QCOMPARE(script.log->loads, 1);
        QCOMPARE(script.log->played, 2);
        QVERIFY(sound.isLoaded());
    }

    void retriesUntilTheSoundLoads() {
        ScriptedLoader script;
        script.failures = 2;
        FropSound sound(script.loader());
        sound.play();
        sound.play();
        QVERIFY(!sound.isLoaded());
        QCOMPARE(script.log->played, 0);
        sound.play();
        QCOMPARE(script.log->loads, 3);
        QCOMPARE(script.log->played, 1);
    }

    void anUnplayableSoundIsDroppedAndLoadedAgain() {
        ScriptedLoader script;
        script.unplayable = 1;  // every new player fails its first play
        FropSound sound(script.loader());
        sound.play();
        QVERIFY(!sound.isLoaded());
        sound.play();
        QCOMPARE(script.log->loads, 2);
        QCOMPARE(script.log->played, 0);
    }

    void bundledSoundIsAShortWave() {
        FropSound sound;  // registers the resources
        QFile file(FropSound::resourcePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.size() > 44);
        QCOMPARE(bytes.left(4), QByteArray("RIFF"));
        QCOMPARE(bytes.mid(8, 4), QByteArray("WAVE"));
        // PCM: bytes per second at offset 28; a frop is well under a second.
        const auto byteRate = qFromLittleEndian<quint32>(bytes.constData() + 28);
        QVERIFY(byteRate > 0);
        QVERIFY(static_cast<quint32>(bytes.size() - 44) < byteRate);
    }

    // The program finds the module where the build put it, as it finds the
    // installed one where the install puts it; without one it stays silent.
    void theProgramFindsTheSoundModule() {
        const QFileInfo found(FropSound::modulePathFor(QFileInfo(QStringLiteral(SKARBO_PROGRAM)).absolutePath()));
        QVERIFY2(found.exists(), qPrintable(found.filePath()));
        QCOMPARE(found.canonicalFilePath(), QFileInfo(QStringLiteral(SKARBO_SOUND_MODULE)).canonicalFilePath());
        QVERIFY(!FropSound::loadResource(QStringLiteral("/nonexistent/libskarbo_sound.so")));
    }

    // The module built plays the bundled sound.
    void bundledSoundDecodesAndPlaysWithoutAnAudioDevice() {
        FropSound sound([] { return FropSound::loadResource(QStringLiteral(SKARBO_SOUND_MODULE)); });
        QSoundEffect effect;
        effect.setSource(QUrl(QStringLiteral("qrc") + FropSound::resourcePath()));
        QTRY_COMPARE_WITH_TIMEOUT(effect.status(), QSoundEffect::Ready, 20000);

        sound.play();
        QVERIFY(sound.isLoaded());
        sound.play();
        QVERIFY(sound.isLoaded());
    }
};

SKARBO_WORKSPACE_TEST(FropSoundTest)

}  // namespace skarbo::testing

#include "frop_sound_test.moc"
