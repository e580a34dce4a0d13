/*
 * Translates finished English sentences back from their text. Each known sentence is a pattern
 * with placeholders; compile() turns the patterns into regular expressions once, and translated()
 * finds the first that matches a whole text, captures what varies, looks up the translation of the
 * pattern and puts the captures into it. Captures that are sentences themselves go through
 * translated() again. Byte counts take a path of their own, which also rewrites the number for the
 * locale. A text that no pattern matches comes back in English, so a sentence reworded where it is
 * made must be reworded here too.
 */
#include "translation/engine_text.h"

#include <QCoreApplication>
#include <QLocale>
#include <QRegularExpression>
#include <array>
#include <vector>

#include "host/text/format.h"

namespace skarbo {

namespace {

// Must equal the context written out in the QT_TRANSLATE_NOOP macros below. Those macros need a
// literal for Qt's extraction tool, while the lookups at run time use this constant; if the two
// differ, no translation is found.
constexpr const char* kContext = "EngineText";

// One text of the engine. %1 to %9 stand for what varies (a path as the
// engine quotes it is written “%1”, so a translation can quote it its own
// way); %n for a count, with "(s)" after the word it counts, as the English
// texts write "1 item" and "3 items". `clauses` lists the placeholders that
// hold texts of the engine in turn, translated as such.
struct Pattern {
    // Serves twice: as the template of the regular expression and as the key of the translation
    // lookup. Changing one character therefore also detaches the translations made for the old
    // wording.
    const char* source;
    // Digits of placeholders, such as "2" for %2. Left empty, every capture is put in exactly as
    // it was found, which is what a path or a name needs.
    const char* clauses = "";
};

// Longer and more particular texts come before the general ones they would
// also match: the first pattern that matches a whole text is the one used.
const std::array kPatterns = {
    // What the window lists an item as.
    Pattern{QT_TRANSLATE_NOOP("EngineText", "Application")},
    Pattern{QT_TRANSLATE_NOOP("EngineText", "Support")},
    Pattern{QT_TRANSLATE_NOOP("EngineText", "Preferences")},
    Pattern{QT_TRANSLATE_NOOP("EngineText", "Caches")},
    Pattern{QT_TRANSLATE_NOOP("EngineText", "Saved State")},
    Pattern{QT_TRANSLATE_NOOP("EngineText", "Container")},
    Pattern{QT_TRANSLATE_NOOP("EngineText", "Shared Container")},
    Pattern{QT_TRANSLATE_NOOP("EngineText", "Scripts")},
    Pattern{QT_TRANSLATE_NOOP("EngineText", "Logs")},
    Pattern{QT_TRANSLATE_NOOP("EngineText", "Web Data")},
    Pattern{QT_TRANSLATE_NOOP("EngineText", "Settings")},
    Pattern{QT_TRANSLATE_NOOP("EngineText", "Data")},
    Pattern{QT_TRANSLATE_NOOP("EngineText", "Cache")},
    Pattern{QT_TRANSLATE_NOOP("EngineText", "State")},
    Pattern{QT_TRANSLATE_NOOP("EngineText", "Menu Entry")},
    Pattern{QT_TRANSLATE_NOOP("EngineText", "Autostart Entry")},
    Pattern{QT_TRANSLATE_NOOP("EngineText", "Icon")},
    Pattern{QT_TRANSLATE_NOOP("EngineText", "MIME Type")},
    Pattern{QT_TRANSLATE_NOOP("EngineText", "Thumbnail")},
    Pattern{QT_TRANSLATE_NOOP("EngineText", "Portable Data")},
    // Why an item was found, when not by the bundle identifier.
    Pattern{QT_TRANSLATE_NOOP("EngineText", "Name match")},
    Pattern{QT_TRANSLATE_NOOP("EngineText", "Shared app group")},

    // A scan's refusals.
    Pattern{QT_TRANSLATE_NOOP("EngineText", "Skarbo needs an application bundle.")},
    Pattern{QT_TRANSLATE_NOOP("EngineText", "This application is managed by the system or is Skarbo itself.")},
    Pattern{QT_TRANSLATE_NOOP("EngineText", "Skarbo needs an application bundle or an AppImage.")},
    Pattern{QT_TRANSLATE_NOOP("EngineText", "This AppImage lies in a protected place or a Trash, is reached through a "
                                            "link, or is Skarbo itself.")},
    Pattern{QT_TRANSLATE_NOOP("EngineText", "This item changed after the scan. Scan the app again to review it.")},
    Pattern{QT_TRANSLATE_NOOP("EngineText",
                              "This application is reached through the symbolic link “%1”. Open it where the link leads.")},
    Pattern{QT_TRANSLATE_NOOP("EngineText", "Cannot find the home folder: “%1” is not an absolute path")},
    Pattern{QT_TRANSLATE_NOOP("EngineText", "Cannot find the home folder: %1")},

    // A frop's notices.
    Pattern{QT_TRANSLATE_NOOP("EngineText", "Skarbo could not write the history. No files were moved. %1"), "1"},
    Pattern{QT_TRANSLATE_N_NOOP("EngineText", "Skarbo moved %n item(s) before it stopped writing history. %1"), "1"},
    Pattern{QT_TRANSLATE_NOOP("EngineText", "The application could not be moved. Its related files are still in place.")},
    Pattern{QT_TRANSLATE_NOOP("EngineText", "The selected files could not be moved. See the details below.")},
    Pattern{QT_TRANSLATE_NOOP("EngineText", "The selected files could not be moved. See the details above.")},
    Pattern{QT_TRANSLATE_N_NOOP("EngineText", "%n item(s) moved to the Trash. See the remaining errors below.")},
    Pattern{QT_TRANSLATE_N_NOOP("EngineText", "%n item(s) moved to the Trash. See the remaining errors above.")},
    Pattern{QT_TRANSLATE_NOOP("EngineText", "Quit %1 before fropping its files.")},
    Pattern{QT_TRANSLATE_NOOP("EngineText",
                              "Skarbo cannot tell whether the application is running: could not read “%1”: %2.")},
    Pattern{QT_TRANSLATE_NOOP("EngineText", "Skarbo cannot tell whether the application is running: “%1” does not show "
                                            "this user's processes.")},

    // The history.
    Pattern{QT_TRANSLATE_NOOP("EngineText", "The history could not be written.")},
    Pattern{QT_TRANSLATE_NOOP("EngineText", "The history entry “%1” could not be read.")},
    Pattern{QT_TRANSLATE_NOOP("EngineText", "Could not read the history folder “%1”: %2")},
    Pattern{QT_TRANSLATE_NOOP("EngineText", "The history entry for “%1” could not be written: a name or path in it is "
                                            "not valid UTF-8.")},

    // A move to the Trash, and the clauses that say why one failed.
    Pattern{QT_TRANSLATE_NOOP("EngineText", "“%1” could not be moved to the Trash: %2"), "2"},
    Pattern{QT_TRANSLATE_NOOP("EngineText", "its information file could not be created in the Trash: %1")},
    Pattern{QT_TRANSLATE_NOOP("EngineText", "its information file could not be written in the Trash: %1")},
    Pattern{QT_TRANSLATE_NOOP("EngineText", "it is on a different file system from the Trash folder “%1”, and items are "
                                            "only ever moved, never copied")},
    Pattern{QT_TRANSLATE_NOOP("EngineText", "the Trash folder “%1” could not be read: %2")},
    Pattern{QT_TRANSLATE_NOOP("EngineText", "its move was abandoned before anything was written to the Trash")},
    Pattern{QT_TRANSLATE_NOOP("EngineText", "it changed after it was examined")},
    Pattern{QT_TRANSLATE_NOOP("EngineText", "no free name is left for it in the Trash folder “%1”")},
    Pattern{QT_TRANSLATE_NOOP("EngineText", "its location is not a plain absolute path")},
    Pattern{QT_TRANSLATE_NOOP("EngineText", "its location is not a plain path")},
    Pattern{QT_TRANSLATE_NOOP("EngineText", "its location is not absolute")},
    Pattern{QT_TRANSLATE_NOOP("EngineText", "it is the root folder")},
    Pattern{QT_TRANSLATE_NOOP("EngineText", "it is the top folder of a mounted file system")},
    Pattern{QT_TRANSLATE_NOOP("EngineText", "the Trash folder “%1” is a symbolic link")},
    Pattern{QT_TRANSLATE_NOOP("EngineText", "the Trash folder “%1” is not a folder")},
    Pattern{QT_TRANSLATE_NOOP("EngineText", "the Trash folder “%1” does not have the sticky bit set")},
    Pattern{QT_TRANSLATE_NOOP("EngineText", "the Trash folder “%1” belongs to another user")},
    Pattern{QT_TRANSLATE_NOOP("EngineText", "the Trash folder “%1” changed while it was being checked")},
    Pattern{QT_TRANSLATE_NOOP("EngineText", "the Trash folder “%1” could not be opened: %2")},
    Pattern{QT_TRANSLATE_NOOP("EngineText", "the Trash folder “%1” could not be created: %2")},
    Pattern{QT_TRANSLATE_NOOP("EngineText", "the Trash folder “%1” could not be protected: %2")},
    Pattern{QT_TRANSLATE_NOOP("EngineText", "the folder “%1” could not be created: %2")},
    Pattern{QT_TRANSLATE_NOOP("EngineText", "the folder “%1” could not be opened: %2")},
    Pattern{QT_TRANSLATE_NOOP("EngineText", "the top folder “%1” of its file system could not be opened: %2")},
    Pattern{QT_TRANSLATE_NOOP("EngineText", "the top folder “%1” could not be opened: %2")},

    // A put back, and why one was refused.
    Pattern{QT_TRANSLATE_NOOP("EngineText", "Nothing was put back: none of the items is in the Trash any more.")},
    Pattern{QT_TRANSLATE_N_NOOP("EngineText", "Skarbo put back %1 of %n item(s). %2: %3"), "3"},
    Pattern{QT_TRANSLATE_NOOP("EngineText", "Another run of Skarbo is changing this frop's history entry now (a frop "
                                            "still moving its items, or another put back). Try again when it has "
                                            "finished.")},
    Pattern{QT_TRANSLATE_NOOP("EngineText", "The frop did not move this item to the Trash.")},
    Pattern{QT_TRANSLATE_NOOP("EngineText", "The item is already back at its original location.")},
    Pattern{QT_TRANSLATE_NOOP("EngineText",
                              "The Trash did not tell where it put this item, so it cannot be put back from here.")},
    Pattern{QT_TRANSLATE_NOOP("EngineText", "The item was put back from the Trash before; what the Trash holds under its "
                                            "name now was moved there by a later frop.")},
    Pattern{QT_TRANSLATE_NOOP("EngineText", "The history entry of this frop could not be read again: %1"), "1"},
    Pattern{QT_TRANSLATE_NOOP("EngineText",
                              "The history could not be written before the item was put back, so it stays in the Trash: "
                              "%1"),
            "1"},
    Pattern{QT_TRANSLATE_NOOP("EngineText", "The item is no longer in the Trash: the Trash was emptied, or the item was "
                                            "moved out of it.")},
    Pattern{QT_TRANSLATE_NOOP("EngineText", "The folder “%1” no longer exists. Skarbo never creates it again; make it "
                                            "yourself, or move the item out of the Trash by hand.")},
    Pattern{QT_TRANSLATE_NOOP("EngineText", "The folder “%1” is now a symbolic link. Skarbo puts items back only into the "
                                            "real folders they came from.")},
    Pattern{QT_TRANSLATE_NOOP("EngineText", "The folder “%1” is no longer a folder. Skarbo puts items back only into the "
                                            "real folders they came from.")},
    Pattern{QT_TRANSLATE_NOOP("EngineText", "The folder “%1” can no longer be reached without a symbolic link.")},
    Pattern{QT_TRANSLATE_NOOP("EngineText", "The folder “%1” was replaced while the item was being put back.")},
    Pattern{QT_TRANSLATE_NOOP("EngineText",
                              "Something else is now at “%1”. Move it away first; Skarbo never replaces anything.")},
    Pattern{QT_TRANSLATE_NOOP("EngineText", "The item in the Trash is on another disk now than its folder “%1”; items "
                                            "are only ever moved back, never copied.")},
    Pattern{QT_TRANSLATE_NOOP("EngineText", "The Trash no longer records “%1” for “%2”: its information file is missing "
                                            "or tells of another move. Put it back from the Trash by hand if it is the "
                                            "right one.")},
    Pattern{QT_TRANSLATE_NOOP("EngineText", "The item in the Trash has changed: “%1” is another item now. Put it back "
                                            "from the Trash by hand if it is the right one.")},
    Pattern{QT_TRANSLATE_NOOP("EngineText", "The recorded Trash location “%1” is not in a Trash folder.")},
    Pattern{QT_TRANSLATE_NOOP("EngineText", "The original location “%1” is not a plain absolute path.")},
    Pattern{QT_TRANSLATE_NOOP("EngineText", "The item cannot be put back from “%1”: %2."), "2"},
    Pattern{QT_TRANSLATE_NOOP("EngineText",
                              "The file system of “%1” cannot move an item without the risk of replacing another.")},
    Pattern{QT_TRANSLATE_NOOP("EngineText", "“%1” could not be put back: %2.")},
    Pattern{QT_TRANSLATE_NOOP("EngineText", "The item in the Trash was replaced just as it was put back: what is now at "
                                            "“%1” is another item, moved from “%2”. Check it, and move it back to the "
                                            "Trash by hand if it is not yours.")},

    // Files and folders; the ones with a full stop first, as the general
    // ones would take it for part of the reason.
    Pattern{QT_TRANSLATE_NOOP("EngineText", "The folder “%1” could not be opened: %2."), "2"},
    Pattern{QT_TRANSLATE_NOOP("EngineText", "The folder “%1” could not be opened: %2"), "2"},
    Pattern{QT_TRANSLATE_NOOP("EngineText", "Could not read the file “%1”: %2"), "2"},
    Pattern{QT_TRANSLATE_NOOP("EngineText", "Could not read the folder “%1”: %2"), "2"},
    Pattern{QT_TRANSLATE_NOOP("EngineText", "Could not create the folder “%1”: %2"), "2"},
    Pattern{QT_TRANSLATE_NOOP("EngineText", "Could not open the folder “%1”: %2"), "2"},
    Pattern{QT_TRANSLATE_NOOP("EngineText", "Could not save the file “%1”: %2"), "2"},
    Pattern{QT_TRANSLATE_NOOP("EngineText", "It is not a regular file.")},
};

// The units of byte counts, as host::formatByteCount writes them.
const std::array kUnits = {
    QT_TRANSLATE_NOOP("EngineText", "%1 KB"), QT_TRANSLATE_NOOP("EngineText", "%1 MB"),
    QT_TRANSLATE_NOOP("EngineText", "%1 GB"), QT_TRANSLATE_NOOP("EngineText", "%1 TB"),
    QT_TRANSLATE_NOOP("EngineText", "%1 PB"), QT_TRANSLATE_NOOP("EngineText", "%1 EB"),
};
// Has no placeholder, so byteCountText can compare and return it without filling anything in.
constexpr const char* kZeroBytes = QT_TRANSLATE_NOOP("EngineText", "Zero KB");
// Looked up with a count, so that a language can choose among its plural forms; the "(s)" belongs
// to the source text and is not meant to be shown.
constexpr const char* kBytes = QT_TRANSLATE_N_NOOP("EngineText", "%n byte(s)");

// A pattern made ready to match: the regular expression of its English
// text and, for each of its captures, the placeholder it fills.
struct Compiled {
    // Points into kPatterns, which lives as long as the program, so the pointer stays valid for
    // the compiled list.
    const Pattern* pattern;
    QRegularExpression english;
    // In the order in which they stand in the English text: entry i belongs to capture i + 1. The
    // order may differ from the digits, as a text may name %2 before %1.
    std::vector<QChar> placeholders;  // '1'..'9', or 'n'
};

// Walks through each source text, escaping the plain stretches and replacing the placeholders. "%n
// item(s) moved" becomes "^(\d+) items? moved$", with "n" as its one placeholder, and so matches
// both "1 item moved" and "3 items moved".
std::vector<Compiled> compile() {
    // Finds %1 to %9, %n and the literal "(s)". The last has no capture of its own, which is why
    // the loop looks at the whole match to recognize it.
    static const QRegularExpression placeholder(QStringLiteral("%([1-9n])|\\(s\\)"));
    std::vector<Compiled> compiled;
    compiled.reserve(kPatterns.size());
    for (const Pattern& pattern : kPatterns) {
        const QString source = QString::fromUtf8(pattern.source);
        Compiled ready{&pattern, {}, {}};
        QString expression = QStringLiteral("^");
        qsizetype from = 0;
        auto matches = placeholder.globalMatch(source);
        while (matches.hasNext()) {
            const auto match = matches.next();
            // Escaped so that full stops, parentheses and other special characters of the sentence
            // match only themselves.
            expression += QRegularExpression::escape(source.mid(from, match.capturedStart() - from));
            if (match.captured() == QLatin1String("(s)")) {
                // Adds no capture group and no placeholder. A group here would shift the numbering
                // that pairs captures with placeholders.
                expression += QStringLiteral("s?");
            } else {
                const QChar name = match.captured(1).front();
                // Text is captured as short as possible, so a separator is taken at its first
                // occurrence. In "Skarbo put back 2 of 3 items. a.txt: no: why", %2 is "a.txt" and
                // %3 is "no: why". A count takes digits only.
                expression += name == u'n' ? QStringLiteral("(\\d+)") : QStringLiteral("(.*?)");
                ready.placeholders.push_back(name);
            }
            from = match.capturedEnd();
        }
        // The anchors make a pattern cover the whole text; without them a short one such as "Data"
        // would match inside longer texts. Dots also match line breaks, since a file name may
        // contain one.
        expression += QRegularExpression::escape(source.mid(from)) + QStringLiteral("$");
        ready.english = QRegularExpression(expression, QRegularExpression::DotMatchesEverythingOption);
        compiled.push_back(std::move(ready));
    }
    return compiled;
}

// Every %1..%9 of `text` replaced by its value, in one pass, so that a
// value holding "%2" is never taken for a placeholder.
QString filled(const QString& text, const std::array<QString, 9>& values) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A "%" at the end of the text, or before anything but 1 to 9, is copied as it stands. The
        // translation may use the placeholders in any order, or one of them twice.
        if (text[i] == u'%' && i + 1 < text.size() && text[i + 1] >= u'1' && text[i + 1] <= u'9') {
            // "%1" reads values[0]. A placeholder the English text did not have finds an empty
            // string there and so disappears.
            out += values[static_cast<std::size_t>(text[i + 1].unicode() - u'1')];
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// `depth` is 0 for a text from outside and grows by one for each clause inside it. For "“/a” could
// not be moved to the Trash: it is the root folder", %1 stays "/a", while "it is the root folder"
// is looked up as a text of its own at depth 1 before it is put into the outer translation.
QString translated(const QString& english, int depth) {
    // Built once; read only afterwards, from any thread.
    static const std::vector<Compiled> patterns = compile();
    // Clauses nest a step or two; a text that nests deeper is shown as is.
    if (depth > 4 || english.isEmpty()) return english;
    // The order of kPatterns decides. "The folder “/a” could not be opened: denied." fits the
    // pattern with the full stop and the one without; the first gives "denied" as the reason, the
    // second would give "denied." and leave the stop inside the clause.
    for (const Compiled& ready : patterns) {
        const auto match = ready.english.match(english);
        if (!match.hasMatch()) continue;
        const QString source = QString::fromUtf8(ready.pattern->source);
        // Stays at -1 for a pattern without %n. Qt takes that as "no count": it chooses no plural
        // form and replaces no %n.
        int count = -1;
        std::array<QString, 9> values;
        for (std::size_t i = 0; i < ready.placeholders.size(); ++i) {
            // Capture 0 is the whole match, so the placeholders start at 1.
            const QString value = match.captured(static_cast<int>(i) + 1);
            const QChar name = ready.placeholders[i];
            if (name == u'n') {
                bool ok = false;
                count = value.toInt(&ok);
                // The pattern accepts any number of digits, but a plural form is chosen by an int.
                // "99999999999" does not fit one, and the English text is returned whole.
                if (!ok) return english;  // a count too large to be one
                continue;
            }
            // Looks for the digit of this placeholder in the list of clauses. A clause that no
            // pattern matches comes back unchanged, so a reason from elsewhere, such as a system
            // error message, appears as it was given.
            const bool clause = std::string_view(ready.pattern->clauses).find(char(name.unicode())) != std::string_view::npos;
            values[static_cast<std::size_t>(name.unicode() - u'1')] = clause ? translated(value, depth + 1) : value;
        }
        // Looked up by the source text with its placeholders still in it. Qt puts the count in for
        // %n itself, but leaves %1 to %9 for filled().
        const QString text = QCoreApplication::translate(kContext, ready.pattern->source, nullptr, count);
        // No translation loaded for it: the English text, whole, rather
        // than English around translated clauses.
        QString untranslated = source;
        // Repeats what Qt does to a source text it has no translation for, so that the comparison
        // below works with counts too. With a count of 3 both sides read "3 item(s) moved…", and
        // the caller gets its own "3 items moved…" back instead of the "(s)" form.
        if (count >= 0) untranslated.replace(QStringLiteral("%n"), QString::number(count));
        if (text == untranslated) return english;
        // Filled last, once the translation is known. Values put in earlier would make the
        // comparison above fail for every text with a placeholder.
        return filled(text, values);
    }
    return english;
}

}  // namespace

QString engineText(const QString& english) { return translated(english, 0); }

QString engineText(std::string_view english) {
    // The length is passed because a string_view need not end in a NUL.
    return translated(QString::fromUtf8(english.data(), static_cast<qsizetype>(english.size())), 0);
}

// Starts from the English text of host::formatByteCount and changes only its wording and digits,
// so the rounding and the choice of unit stay in one place. Zero and counts below 1000 have texts
// of their own; the rest is taken apart into number and unit.
QString byteCountText(std::int64_t bytes) {
    const QString english = QString::fromStdString(host::formatByteCount(bytes));
    const auto translatedOr = [&english](const QString& text, const QString& untranslated) {
        // An unchanged text means that no translation was found. The finished English is returned
        // then, which avoids showing the source form with its "(s)".
        return text == untranslated ? english : text;
    };
    if (bytes == 0) return translatedOr(QCoreApplication::translate(kContext, kZeroBytes), QString::fromUtf8(kZeroBytes));
    // From 1 to 999. The bound also guarantees that the count fits the int that Qt's plural lookup
    // takes.
    if (bytes > 0 && bytes < 1000) {
        const int n = static_cast<int>(bytes);
        return translatedOr(QCoreApplication::translate(kContext, kBytes, nullptr, n),
                            QString::fromUtf8(kBytes).replace(QStringLiteral("%n"), QString::number(n)));
    }
    // "1.23 GB": the number in the locale's digits and separator, the unit
    // as the language writes it.
    const qsizetype space = english.indexOf(u' ');
    // Without a space there is no number and unit to tell apart, so the English text is kept.
    if (space < 0) return english;
    const QString number = english.left(space);
    const QString unit = english.mid(space + 1);
    for (const char* source : kUnits) {
        // Dropping three characters removes "%1 ", so "%1 GB" is compared as "GB". An entry of
        // kUnits therefore has to begin with exactly "%1 ".
        if (QString::fromUtf8(source).mid(3) != unit) continue;
        const QLocale locale;
        bool ok = false;
        const double value = number.toDouble(&ok);
        if (!ok) return english;
        const qsizetype dot = number.indexOf(u'.');
        // Keeps as many decimals as the English text shows: "1.23" has four characters and its dot
        // at index 1, which gives 4 - 1 - 1 = 2, and "12" gives 0. With a fixed number of decimals
        // "1.5" could turn into "1.50".
        const int decimals = dot < 0 ? 0 : static_cast<int>(number.size() - dot - 1);
        QString localNumber = locale.toString(value, 'f', decimals);
        const QString text = QCoreApplication::translate(kContext, source);
        // Not compared with the source as the other cases are: without a translation the unit
        // stays English, but the number still follows the locale, as in "1,23 GB" for German. Only
        // %1 has a value; the other eight are empty.
        return filled(text, {localNumber});
    }
    // Reached when the unit is none of those in kUnits.
    return english;
}

// Returns the source texts as the lookups use them, with placeholders and "(s)" still in place. A
// text looked up from outside kPatterns and kUnits has to be appended by hand, as the last two
// are.
QStringList engineTextSources() {
    QStringList sources;
    for (const Pattern& pattern : kPatterns) sources.append(QString::fromUtf8(pattern.source));
    for (const char* unit : kUnits) sources.append(QString::fromUtf8(unit));
    sources.append(QString::fromUtf8(kZeroBytes));
    sources.append(QString::fromUtf8(kBytes));
    return sources;
}

}  // namespace skarbo
