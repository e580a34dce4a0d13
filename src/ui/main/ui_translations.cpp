#include "ui_translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace skarbo {

namespace {

// The file names to try for one language, most specific first: "pt-BR"
// gives pt_BR then pt.
QStringList candidateNames(const QString& uiLanguage) {
    QString name = uiLanguage;
    name.replace(QLatin1Char('-'), QLatin1Char('_'));
    QStringList names{name};
    const qsizetype cut = name.indexOf(QLatin1Char('_'));
    if (cut > 0) names << name.left(cut);
    return names;
}

bool isSourceLanguage(const QString& uiLanguage) {
    const QLocale locale(uiLanguage);
    return locale.language() == QLocale::English || locale.language() == QLocale::C;
}

}  // namespace

QStringList translationFolders(const QString& executableFolder) {
    const QDir here(executableFolder);
    return {here.filePath(QStringLiteral("translations")),
            QDir::cleanPath(here.filePath(QStringLiteral("../share/skarbo/translations")))};
}

QString installTranslations(QCoreApplication& app, const QStringList& uiLanguages, const QStringList& folders,
                            const QString& qtFolder) {
    for (const QString& uiLanguage : uiLanguages) {
        if (uiLanguage.isEmpty()) continue;
        if (isSourceLanguage(uiLanguage)) return {};
        for (const QString& name : candidateNames(uiLanguage)) {
            for (const QString& folder : folders) {
                auto own = std::make_unique<QTranslator>(&app);
                // The exact file name: QTranslator's own fallback would
                // also try skarbo.qm and names without the suffix.
                if (!own->load(QStringLiteral("skarbo_%1").arg(name), folder, QStringLiteral("\x01"))) continue;
                QCoreApplication::installTranslator(own.release());
                // Qt's texts in the same language only, so that a window
                // is never in two languages.
                auto qt = std::make_unique<QTranslator>(&app);
                if (qt->load(QStringLiteral("qtbase_%1").arg(name), qtFolder, QStringLiteral("\x01")) ||
                    qt->load(QStringLiteral("qtbase_%1").arg(candidateNames(name).constLast()), qtFolder,
                             QStringLiteral("\x01")))
                    QCoreApplication::installTranslator(qt.release());
                return name;
            }
        }
    }
    return {};
}

QString installSystemTranslations(QCoreApplication& app) {
    return installTranslations(app, QLocale::system().uiLanguages(),
                               translationFolders(QCoreApplication::applicationDirPath()),
                               QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

}  // namespace skarbo
