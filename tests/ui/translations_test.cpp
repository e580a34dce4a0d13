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

#include "engine/records.h"
#include "frop/app_trash.h"
#include "frop/frop_notice.h"
#include "frop/put_back.h"
#include "host/text/format.h"
#include "host/trash/trash_move.h"
#include "translation/engine_text.h"
#include "ui_translations.h"
#include "workspace/workspace_rules.h"

using namespace skarbo;

namespace {

// Both folders come from macros set by the build and must be string literals: one holds the
// compiled .qm files the program loads, the other the .ts sources that readTs parses.
const QString kQmFolder = QStringLiteral(SKARBO_QM_FOLDER);
const QString kTsFolder = QStringLiteral(SKARBO_TS_FOLDER);

// A string of the template and its translations, the probe of which file
// was loaded.
QString probe() { return QCoreApplication::translate("AppMenuBar", "Close Window"); }

// installTranslations leaves its translators as children of the application, and a QTranslator
// takes itself out of the application when it is destroyed, so deleting them brings the English
// texts back.
void removeTranslations() { qDeleteAll(QCoreApplication::instance()->findChildren<QTranslator*>()); }

struct Message {
    QStringList forms;  // the translation, or each of its plural forms
    // True when the translation element has no type attribute; Qt Linguist marks the rest as
    // unfinished, vanished or obsolete there.
    bool finished = false;
};

// The messages of a .ts file by context, source and comment.
std::map<QString, Message> readTs(const QString& path) {
    std::map<QString, Message> messages;
    QFile file(path);
    // An unreadable file gives an empty map, the same result as malformed XML below, so a caller
    // that loops over the messages has to check for emptiness first.
    if (!file.open(QIODevice::ReadOnly)) return messages;
    QXmlStreamReader xml(&file);
    // The context is named once and stays in force for the messages that follow it, while source
    // and comment belong to a single message.
    QString context, source, comment;
    Message message;
    bool numerus = false;  // the message has a form per plural
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto name = xml.name();
            if (name == QLatin1String("name")) context = xml.readElementText();
            else if (name == QLatin1String("message")) {
                // Without this reset a message that has no comment element would keep the comment
                // of the one before and be stored under the wrong key.
                source.clear(), comment.clear(), message = {};
                numerus = xml.attributes().value(QLatin1String("numerus")) == QLatin1String("yes");
            }
            else if (name == QLatin1String("source")) source = xml.readElementText();
            else if (name == QLatin1String("comment")) comment = xml.readElementText();
            else if (name == QLatin1String("translation")) {
                message.finished = xml.attributes().value(QLatin1String("type")).isEmpty();
                // A plural message holds numerusform child elements here. readElementText treats a
                // child element as an error, which would empty the whole map at the end, so the
                // forms are read one by one in the branch below.
                if (!numerus) message.forms << xml.readElementText();
            } else if (name == QLatin1String("numerusform")) {
                message.forms << xml.readElementText();
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("message")) {
            // Stored at the closing tag, once the children have filled the message. The null
            // character cannot occur in XML text, so it separates the key's parts without
            // ambiguity: context, source, then a comment that is often empty.
            messages[context + QChar(0) + source + QChar(0) + comment] = message;
        }
    }
    // A file that breaks off halfway must not pass for a shorter but valid one.
    if (xml.hasError()) messages.clear();
    return messages;
}

// A failing QCOMPARE returns from this helper and not from the test that called it; the test is
// marked as failed but carries on with its next line.
void loadTranslation(const QString& language) {
    // An empty folder in place of Qt's own translations keeps the result independent of what is
    // installed on the machine.
    QTemporaryDir noQt;
    QCOMPARE(installTranslations(*QCoreApplication::instance(), {language}, {kQmFolder}, noQt.path()), language);
}

QString q(const std::string& text) { return QString::fromStdString(text); }

// A frop that moved `moved` items and failed one.
TrashResult partialFrop(int moved) {
    TrashResult result;
    for (int i = 0; i < moved; ++i) result.moved.push_back({});
    result.failures.push_back({{}, "it changed after it was examined"});
    return result;
}

// The pattern takes one digit after the percent sign, so "%12" counts as "%1" followed by a plain
// 2.
QStringList placeholders(const QString& text) {
    QStringList found;
    auto it = QRegularExpression(QStringLiteral("%n|%\\d")).globalMatch(text);
    while (it.hasNext()) found << it.next().captured();
    // Sorted because another language may need %2 before %1. Duplicates are kept, so a placeholder
    // used twice in the source but once in the translation still shows as a difference.
    found.sort();
    return found;
}

}  // namespace

// The tests run the real installTranslations on the built .qm files and feed the catalogue with
// texts produced by the engine's own functions. An engine text that is reworded without its
// catalogue entry therefore stays English and fails its row.
class TranslationsTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls this after each test function and after each data row, also when the row
    // failed, so no row starts with the language of the one before.
    void cleanup() { removeTranslations(); }

    void picksTheFirstTranslatedLanguage_data() {
        QTest::addColumn<QStringList>("languages");
        QTest::addColumn<QString>("loaded");
        QTest::addColumn<QString>("text");
        const QString english = QStringLiteral("Close Window");
        QTest::newRow("German") << QStringList{"de-DE", "de"} << "de" << "Fenster schließen";
        // The region is dropped when no file matches it: de-AT ends at skarbo_de.qm.
        QTest::newRow("Austrian German") << QStringList{"de-AT"} << "de" << "Fenster schließen";
        QTest::newRow("Polish") << QStringList{"pl-PL"} << "pl" << "Zamknij okno";
        // French has no file and is passed over, so the search goes on to Polish.
        QTest::newRow("untranslated first") << QStringList{"fr-FR", "fr", "pl"} << "pl" << "Zamknij okno";
        // English ends the search although German follows, because the source texts already are
        // English; the empty string stands for nothing loaded. The C locale below behaves the same
        // way.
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
        // A copy of the program's Polish file plays the part of Qt's. The test counts translators,
        // so the name and a loadable content are enough.
        QVERIFY(QFile::copy(kQmFolder + QStringLiteral("/skarbo_pl.qm"), qt.filePath(QStringLiteral("qtbase_pl.qm"))));
        // A decoy: Qt has French here but the program does not, so a user who prefers French must
        // not get French dialogs in a German window.
        QVERIFY(QFile::copy(kQmFolder + QStringLiteral("/skarbo_de.qm"), qt.filePath(QStringLiteral("qtbase_fr.qm"))));
        QCOMPARE(installTranslations(*QCoreApplication::instance(), {"pl-PL"}, {kQmFolder}, qt.path()),
                 QStringLiteral("pl"));
        // One translator for the program and one for Qt.
        QCOMPARE(QCoreApplication::instance()->findChildren<QTranslator*>().size(), 2);
        // cleanup() runs after the whole function, so the two Polish translators have to go now or
        // the count below would be 3 instead of 1.
        removeTranslations();
        QCOMPARE(installTranslations(*QCoreApplication::instance(), {"fr-FR", "de"}, {kQmFolder}, qt.path()),
                 QStringLiteral("de"));
        // The folder has no qtbase_de.qm, which leaves the program's translator alone.
        QCOMPARE(QCoreApplication::instance()->findChildren<QTranslator*>().size(), 1);
    }

    // An installed program finds its files under its prefix's share folder.
    void findsTheInstalledTranslationsFromTheExecutable() {
        QTemporaryDir prefix;
        // A path that climbs out of bin with ".." resolves on Unix only if bin itself exists.
        QVERIFY(QDir(prefix.path()).mkpath(QStringLiteral("bin")));
        QVERIFY(QDir(prefix.path()).mkpath(QStringLiteral("share/skarbo/translations")));
        QVERIFY(QFile::copy(kQmFolder + QStringLiteral("/skarbo_de.qm"),
                            prefix.filePath(QStringLiteral("share/skarbo/translations/skarbo_de.qm"))));
        // The folders are worked out from the executable's folder instead of being given as
        // kQmFolder, which is the point of this test.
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
        // LANGUAGE is a colon-separated list of preferences that ranks above LANG, so "pl:de"
        // gives Polish on a German system.
        QTest::newRow("LANGUAGE before LANG") << QStringList{"LANG=de_DE.UTF-8", "LANGUAGE=pl:de"} << "Zamknij okno";
        QTest::newRow("LANG English") << QStringList{"LANG=en_US.UTF-8"} << "Close Window";
        QTest::newRow("LANG C") << QStringList{"LANG=C"} << "Close Window";
    }
    void followsTheEnvironment() {
        QFETCH(QStringList, environment);
        QFETCH(QString, text);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Values inherited from the machine that runs the tests would otherwise outrank the row's
        // LANG, LC_ALL above all.
        for (const char* name : {"LANG", "LANGUAGE", "LC_ALL", "LC_MESSAGES"}) env.remove(QString::fromLatin1(name));
        // The name ends at the first equals sign and the value is the whole rest, so
        // "LANGUAGE=pl:de" sets LANGUAGE to "pl:de".
        for (const QString& entry : environment) env.insert(entry.section(QLatin1Char('='), 0, 0),
                                                            entry.section(QLatin1Char('='), 1));
        QProcess child;
        child.setProcessEnvironment(env);
        // The child is this same executable; main() sees --probe, prints the probe text and leaves
        // without running any test.
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--probe")});
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitCode(), 0);
        // The whole output is compared, so the probe branch must print neither a newline nor
        // anything else to standard output.
        QCOMPARE(QString::fromUtf8(child.readAllStandardOutput()), text);
    }

    // The engine's texts, each as the engine itself writes it, reach the
    // window in its language: paths and counts carried over, the clauses
    // of a longer message translated in turn, the plural the language needs.
    void engineTextsFollowTheTranslation_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("translated");
        // The dereference needs a result that yields a notice; those passed here carry a failure
        // or a history error.
        const auto notice = [](const TrashResult& result) { return q(*partialFropNotice(result)); };
        // The path is relative, so the call is refused and moves nothing; the refusal's message is
        // what the rows below use.
        const QString outsideTrash = q(host::moveToTrash("relative/Notes.app").error().message);
        PutBackResult putBack;
        // One item put back and one failed, which the notice reports as 1 of 2.
        putBack.putBack = {"/home/ada/Library/Caches/org.example.Notes"};
        putBack.failures = {{"/home/ada/Applications/Notes.app", "The item is already back at its original location."}};

        QTest::newRow("kind") << "de" << QString::fromUtf8(storedString(ReviewItem::Kind::savedState))
                              << "Gesicherter Zustand";
        QTest::newRow("match note") << "pl" << QString::fromUtf8(*matchNote(ReviewItem::Match::sharedGroup))
                                    << "Wspólna grupa aplikacji";
        QTest::newRow("refusal") << "de" << QString::fromUtf8(UninstallError(UninstallError::Case::changedItem).what())
                                 << "Dieses Objekt hat sich nach der Suche geändert. Durchsuchen Sie das Programm "
                                    "erneut, um es zu prüfen.";
        QTest::newRow("path in a refusal")
            << "de" << q(UninstallError(UninstallError::Case::invalidApplication, "/home/ada/Link.app").message())
            << "Dieses Programm wird über die symbolische Verknüpfung „/home/ada/Link.app“ erreicht. Öffnen Sie es "
               "dort, wohin die Verknüpfung führt.";
        // A path that holds a placeholder's spelling stays the path.
        QTest::newRow("placeholder in a path")
            << "pl" << q(UninstallError(UninstallError::Case::invalidApplication, "/tmp/%2 %n.app").message())
            << "Ten program jest osiągany przez dowiązanie symboliczne „/tmp/%2 %n.app”. Otwórz go tam, dokąd "
               "prowadzi dowiązanie.";
        QTest::newRow("name in a notice") << "de" << q(runningApplicationNotice("Notes"))
                                          << "Beenden Sie Notes, bevor Sie seine Dateien entfernen.";
        QTest::newRow("one") << "de" << notice(partialFrop(1))
                             << "1 Objekt in den Papierkorb verschoben. Die übrigen Fehler stehen unten.";
        QTest::newRow("several") << "de" << notice(partialFrop(3))
                                 << "3 Objekte in den Papierkorb verschoben. Die übrigen Fehler stehen unten.";
        // Polish has a form for 1, one for numbers ending in 2 to 4 except 12 to 14, and one for
        // the other whole numbers. So 3 gives "elementy" and 12, despite its final 2, gives
        // "elementów".
        QTest::newRow("Polish few") << "pl" << notice(partialFrop(3))
                                    << "Przeniesiono 3 elementy do kosza. Pozostałe błędy poniżej.";
        QTest::newRow("Polish many") << "pl" << notice(partialFrop(12))
                                     << "Przeniesiono 12 elementów do kosza. Pozostałe błędy poniżej.";
        // The part after the colon is a message of its own and is looked up separately, while the
        // path between the quotes is carried over as it is.
        QTest::newRow("clause") << "de" << outsideTrash
                                << "„relative/Notes.app“ konnte nicht in den Papierkorb verschoben werden: Sein Ort ist "
                                   "nicht absolut";
        // The history error is itself a message with a clause, so the notice nests two levels deep
        // and each has to come out in Polish.
        TrashResult unwritten;
        unwritten.historyError = host::moveToTrash("relative/Notes.app").error().message;
        QTest::newRow("clause of a clause")
            << "pl" << notice(unwritten)
            << "Skarbo nie mógł zapisać historii. Nie przeniesiono żadnych plików. Nie można przenieść "
               "„relative/Notes.app” do kosza: jego położenie nie jest bezwzględne";
        QTest::newRow("put back") << "de" << q(*undoNotice(putBack))
                                  << "Skarbo hat 1 von 2 Objekten wiederhergestellt. Notes.app: Das Objekt ist schon "
                                     "wieder an seinem ursprünglichen Ort.";
        QTest::newRow("busy") << "pl" << q(entryBusyMessage())
                              << "Inne uruchomienie Skarbo zmienia teraz wpis historii tego usunięcia (usuwanie, "
                                 "które wciąż przenosi elementy, albo inne przywracanie). Spróbuj ponownie, gdy się "
                                 "zakończy.";
        // What the catalogue does not know, it shows as it is.
        QTest::newRow("unknown") << "de" << "Permission denied" << "Permission denied";
        // The outer message is known and gets translated; the system's error text after the colon
        // is not and stays in English.
        QTest::newRow("unknown clause") << "de" << "Could not read the file “/x”: Input/output error"
                                        << "Die Datei „/x“ konnte nicht gelesen werden: Input/output error";
    }
    void engineTextsFollowTheTranslation() {
        QFETCH(QString, language);
        QFETCH(QString, english);
        QFETCH(QString, translated);
        QCOMPARE(engineText(english), english);  // nothing loaded: the engine's own words
        loadTranslation(language);
        QCOMPARE(engineText(english), translated);
    }

    // Every kind and note an item can be listed with is in the catalogue.
    void everyItemLabelIsTranslated() {
        loadTranslation(QStringLiteral("pl"));
        // Relies on the kinds being numbered from 0 without gaps and on portableData being the
        // last; a kind added after it is not checked until this bound moves.
        for (int k = 0; k <= static_cast<int>(ReviewItem::Kind::portableData); ++k) {
            const QString label = QString::fromUtf8(storedString(static_cast<ReviewItem::Kind>(k)));
            // A label that comes back unchanged counts as untranslated, so a Polish word spelled
            // exactly like the English one would fail too.
            QVERIFY2(!label.isEmpty() && engineText(label) != label, qPrintable(label));
        }
        // Listed by hand, unlike the kinds: a new match that has a note must be added here to be
        // checked.
        for (const auto match : {ReviewItem::Match::name, ReviewItem::Match::sharedGroup})
            QVERIFY(engineText(*matchNote(match)) != QString::fromUtf8(*matchNote(match)));
    }

    // Byte counts in the language's units and the locale's digits; with
    // nothing loaded and a C locale, exactly the engine's text.
    void byteCountsFollowTheLocale_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        // Zero is written as a word and in kilobytes, not as "0" bytes.
        QTest::newRow("zero") << "de" << qint64(0) << "Null kB";
        QTest::newRow("one byte") << "pl" << qint64(1) << "1 bajt";
        QTest::newRow("few bytes") << "pl" << qint64(3) << "3 bajty";
        QTest::newRow("many bytes") << "pl" << qint64(999) << "999 bajtów";
        // Units step by 1,000, and precision grows with them: 1,499 bytes are 1.499 kB, shown
        // without decimals as 1. Below, 1,234,567 bytes give 1,2 MB with one decimal, and
        // 1,230,000,000 give 1,23 GB with two.
        QTest::newRow("kilobytes") << "de" << qint64(1'499) << "1 kB";
        QTest::newRow("decimal comma") << "de" << qint64(1'234'567) << "1,2 MB";
        QTest::newRow("two decimals") << "pl" << qint64(1'230'000'000) << "1,23 GB";
    }
    void byteCountsFollowTheLocale() {
        QFETCH(QString, language);
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        // A default-constructed QLocale is the current default, kept here so that it can be put
        // back.
        const QLocale before;
        // The English text is taken first, before a translation is loaded, and under the C locale
        // so that its digits match the engine's formatting.
        QLocale::setDefault(QLocale::c());
        const QString english = byteCountText(bytes);
        QLocale::setDefault(QLocale(language));
        loadTranslation(language);
        const QString shown = byteCountText(bytes);
        // Restored before the comparisons, because a failing QCOMPARE leaves the function at once
        // and the changed default would reach later tests.
        QLocale::setDefault(before);
        QCOMPARE(english, QString::fromStdString(host::formatByteCount(bytes)));
        QCOMPARE(shown, text);
    }

    // Every text of the catalogue is in the template, so translators see it.
    void everyEngineTextIsInTheTemplate() {
        const auto templateMessages = readTs(kTsFolder + QStringLiteral("/skarbo.ts"));
        for (const QString& source : engineTextSources()) {
            // Built the way readTs builds its keys, with an empty comment at the end.
            const QString key = QStringLiteral("EngineText") + QChar(0) + source + QChar(0);
            QVERIFY2(templateMessages.contains(key), qPrintable(QStringLiteral("not in the template: ") + source));
        }
    }

    // Every message of the template is translated in every shipped
    // language, keeping its placeholders; nothing is left unfinished and
    // nothing is there that the template no longer has.
    void everyTranslationIsComplete_data() {
        // The shipped languages are listed by hand; a new one is covered once it has a row here.
        QTest::addColumn<QString>("language");
        QTest::newRow("German") << "de";
        QTest::newRow("Polish") << "pl";
    }
    void everyTranslationIsComplete() {
        QFETCH(QString, language);
        const auto templateMessages = readTs(kTsFolder + QStringLiteral("/skarbo.ts"));
        const auto translated = readTs(kTsFolder + QStringLiteral("/skarbo_%1.ts").arg(language));
        // Two unreadable files would both be empty, agree in size and skip the loop, so the test
        // would pass without checking anything.
        QVERIFY(!templateMessages.empty());
        // Equal sizes, together with each template key being found below, prove that the
        // translation has no extra messages.
        QCOMPARE(translated.size(), templateMessages.size());
        for (const auto& [key, unused] : templateMessages) {
            // The source is the second of the key's three parts, counted from 0.
            const QString source = key.section(QChar(0), 1, 1);
            const auto found = translated.find(key);
            QVERIFY2(found != translated.end(), qPrintable(QStringLiteral("missing: ") + source));
            QVERIFY2(found->second.finished, qPrintable(QStringLiteral("unfinished: ") + source));
            QVERIFY2(!found->second.forms.isEmpty(), qPrintable(QStringLiteral("empty: ") + source));
            // Plural messages are checked form by form: each must keep the %n of its source.
            for (const QString& form : found->second.forms) {
                QVERIFY2(!form.isEmpty(), qPrintable(QStringLiteral("empty: ") + source));
                QCOMPARE(placeholders(form), placeholders(source));
                // In menu and button texts Qt takes & as the mark of the keyboard shortcut. Its
                // presence is compared, not its place, as another letter may carry it in the
                // translation.
                QCOMPARE(form.contains(QLatin1Char('&')), source.contains(QLatin1Char('&')));
            }
        }
    }
};

// Written out instead of using a QtTest macro because the executable has a second role as the
// child process of followsTheEnvironment.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc == 2 && qstrcmp(argv[1], "--probe") == 0) {
        QTemporaryDir noQt;
        // The same choice as in the window, made from the system locale, which reflects the
        // environment this process was started with.
        installTranslations(app, QLocale::system().uiLanguages(), {kQmFolder}, noQt.path());
        std::fputs(probe().toUtf8().constData(), stdout);
        return 0;
    }
    TranslationsTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "translations_test.moc"
