// The window's translations: the user's language picks the file, English
// and unknown languages load nothing, the environment reaches the choice,
// and every shipped translation covers the whole template.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTranslator>
#include <QXmlStreamReader>
#include <QtTest>

#include <cstdio>
#include <map>

#include "ui_translations.h"

using namespace skarbo;

namespace {

const QString kQmFolder = QStringLiteral(SKARBO_QM_FOLDER);
const QString kTsFolder = QStringLiteral(SKARBO_TS_FOLDER);

// A string of the template and its translations, the probe of which file
// was loaded.
QString probe() { return QCoreApplication::translate("AppMenuBar", "Close Window"); }

void removeTranslations() { qDeleteAll(QCoreApplication::instance()->findChildren<QTranslator*>()); }

struct Message {
    QString translation;
    bool finished = false;
};

// The messages of a .ts file by context, source and comment.
std::map<QString, Message> readTs(const QString& path) {
    std::map<QString, Message> messages;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return messages;
    QXmlStreamReader xml(&file);
    QString context, source, comment;
    Message message;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto name = xml.name();
            if (name == QLatin1String("name")) context = xml.readElementText();
            else if (name == QLatin1String("message")) source.clear(), comment.clear(), message = {};
            else if (name == QLatin1String("source")) source = xml.readElementText();
            else if (name == QLatin1String("comment")) comment = xml.readElementText();
            else if (name == QLatin1String("translation")) {
                message.finished = xml.attributes().value(QLatin1String("type")).isEmpty();
                message.translation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("message")) {
            messages[context + QChar(0) + source + QChar(0) + comment] = message;
        }
    }
    if (xml.hasError()) messages.clear();
    return messages;
}

QStringList placeholders(const QString& text) {
    QStringList found;
    auto it = QRegularExpression(QStringLiteral("%n|%\\d")).globalMatch(text);
    while (it.hasNext()) found << it.next().captured();
    found.sort();
    return found;
}

}  // namespace

class TranslationsTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { removeTranslations(); }

    void picksTheFirstTranslatedLanguage_data() {
        QTest::addColumn<QStringList>("languages");
        QTest::addColumn<QString>("loaded");
        QTest::addColumn<QString>("text");
        const QString english = QStringLiteral("Close Window");
        QTest::newRow("German") << QStringList{"de-DE", "de"} << "de" << "Fenster schließen";
        QTest::newRow("Austrian German") << QStringList{"de-AT"} << "de" << "Fenster schließen";
        QTest::newRow("Polish") << QStringList{"pl-PL"} << "pl" << "Zamknij okno";
        QTest::newRow("untranslated first") << QStringList{"fr-FR", "fr", "pl"} << "pl" << "Zamknij okno";
        QTest::newRow("English before German") << QStringList{"en-GB", "de"} << "" << english;
        QTest::newRow("C") << QStringList{"C", "de"} << "" << english;
        QTest::newRow("none translated") << QStringList{"fr-FR", "ja"} << "" << english;
        QTest::newRow("none given") << QStringList{} << "" << english;
    }
    void picksTheFirstTranslatedLanguage() {
        QFETCH(QStringList, languages);
        QFETCH(QString, loaded);
        QFETCH(QString, text);
        QTemporaryDir noQt;
        QCOMPARE(installTranslations(*QCoreApplication::instance(), languages, {kQmFolder}, noQt.path()), loaded);
        QCOMPARE(probe(), text);
        // Nothing loaded means no translator left behind.
        QCOMPARE(QCoreApplication::instance()->findChildren<QTranslator*>().isEmpty(), loaded.isEmpty());
    }

    // Qt's own translation comes with the program's, in the same language,
    // and only then.
    void loadsQtsTranslationOfTheSameLanguage() {
        QTemporaryDir qt;
        QVERIFY(QFile::copy(kQmFolder + QStringLiteral("/skarbo_pl.qm"), qt.filePath(QStringLiteral("qtbase_pl.qm"))));
        QVERIFY(QFile::copy(kQmFolder + QStringLiteral("/skarbo_de.qm"), qt.filePath(QStringLiteral("qtbase_fr.qm"))));
        QCOMPARE(installTranslations(*QCoreApplication::instance(), {"pl-PL"}, {kQmFolder}, qt.path()),
                 QStringLiteral("pl"));
        QCOMPARE(QCoreApplication::instance()->findChildren<QTranslator*>().size(), 2);
        removeTranslations();
        QCOMPARE(installTranslations(*QCoreApplication::instance(), {"fr-FR", "de"}, {kQmFolder}, qt.path()),
                 QStringLiteral("de"));
        QCOMPARE(QCoreApplication::instance()->findChildren<QTranslator*>().size(), 1);
    }

    // An installed program finds its files under its prefix's share folder.
    void findsTheInstalledTranslationsFromTheExecutable() {
        QTemporaryDir prefix;
        QVERIFY(QDir(prefix.path()).mkpath(QStringLiteral("bin")));
        QVERIFY(QDir(prefix.path()).mkpath(QStringLiteral("share/skarbo/translations")));
        QVERIFY(QFile::copy(kQmFolder + QStringLiteral("/skarbo_de.qm"),
                            prefix.filePath(QStringLiteral("share/skarbo/translations/skarbo_de.qm"))));
        const QStringList folders = translationFolders(prefix.filePath(QStringLiteral("bin")));
        QCOMPARE(installTranslations(*QCoreApplication::instance(), {"de-DE"}, folders, prefix.path()),
                 QStringLiteral("de"));
        QCOMPARE(probe(), QStringLiteral("Fenster schließen"));
    }

    // The user's environment, as the desktop sets it, reaches the choice
    // through the system locale: run in a child process, which reads it
    // at its start.
    void followsTheEnvironment_data() {
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<QString>("text");
        QTest::newRow("LANG German") << QStringList{"LANG=de_DE.UTF-8"} << "Fenster schließen";
        QTest::newRow("LANG Polish") << QStringList{"LANG=pl_PL.UTF-8"} << "Zamknij okno";
        QTest::newRow("LANGUAGE before LANG") << QStringList{"LANG=de_DE.UTF-8", "LANGUAGE=pl:de"} << "Zamknij okno";
        QTest::newRow("LANG English") << QStringList{"LANG=en_US.UTF-8"} << "Close Window";
        QTest::newRow("LANG C") << QStringList{"LANG=C"} << "Close Window";
    }
    void followsTheEnvironment() {
        QFETCH(QStringList, environment);
        QFETCH(QString, text);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"LANG", "LANGUAGE", "LC_ALL", "LC_MESSAGES"}) env.remove(QString::fromLatin1(name));
        for (const QString& entry : environment) env.insert(entry.section(QLatin1Char('='), 0, 0),
                                                            entry.section(QLatin1Char('='), 1));
        QProcess child;
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--probe")});
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(child.readAllStandardOutput()), text);
    }

    // Every message of the template is translated in every shipped
    // language, keeping its placeholders; nothing is left unfinished and
    // nothing is there that the template no longer has.
    void everyTranslationIsComplete_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("German") << "de";
        QTest::newRow("Polish") << "pl";
    }
    void everyTranslationIsComplete() {
        QFETCH(QString, language);
        const auto templateMessages = readTs(kTsFolder + QStringLiteral("/skarbo.ts"));
        const auto translated = readTs(kTsFolder + QStringLiteral("/skarbo_%1.ts").arg(language));
        QVERIFY(!templateMessages.empty());
        QCOMPARE(translated.size(), templateMessages.size());
        for (const auto& [key, unused] : templateMessages) {
            const QString source = key.section(QChar(0), 1, 1);
            const auto found = translated.find(key);
            QVERIFY2(found != translated.end(), qPrintable(QStringLiteral("missing: ") + source));
            QVERIFY2(found->second.finished, qPrintable(QStringLiteral("unfinished: ") + source));
            QVERIFY2(!found->second.translation.isEmpty(), qPrintable(QStringLiteral("empty: ") + source));
            QCOMPARE(placeholders(found->second.translation), placeholders(source));
            QCOMPARE(found->second.translation.contains(QLatin1Char('&')), source.contains(QLatin1Char('&')));
        }
    }
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc == 2 && qstrcmp(argv[1], "--probe") == 0) {
        QTemporaryDir noQt;
        installTranslations(app, QLocale::system().uiLanguages(), {kQmFolder}, noQt.path());
        std::fputs(probe().toUtf8().constData(), stdout);
        return 0;
    }
    TranslationsTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "translations_test.moc"
