// The window's translations: the program's own and Qt's (the standard
// dialogs' buttons), in the first of the user's languages that Skarbo is
// translated into.
#pragma once

#include <QString>
#include <QStringList>

class QCoreApplication;

namespace skarbo {

// Where the program's .qm files are looked for, in order: beside the
// executable (a build tree) and under the install prefix's
// share/skarbo/translations, found from the executable's folder so that a
// package installed under any prefix finds its own.
QStringList translationFolders(const QString& executableFolder);

// Installs into `app` the translation of the first language of
// `uiLanguages` (BCP 47 names, the user's order of preference) that has a
// skarbo_<language>.qm in one of `folders`, and Qt's qtbase translation of
// that language from `qtFolder` when there is one. English, the language
// the texts are written in, ends the search: a user who prefers English to
// German gets English. Returns the language loaded ("de", "pl_PL", ...) or
// an empty string when nothing was loaded. The translators are children of
// `app`.
QString installTranslations(QCoreApplication& app, const QStringList& uiLanguages, const QStringList& folders,
                            const QString& qtFolder);

// installTranslations for the system's languages, the executable's folders
// and Qt's own translations folder.
QString installSystemTranslations(QCoreApplication& app);

}  // namespace skarbo
