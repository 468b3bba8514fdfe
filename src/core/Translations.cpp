/*
 * Loads Qt's Russian translation once per run; the static pointer records success, so later calls
 * return true without loading again.
 */
#include "core/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool ЗагрузитьПереводыQt(QCoreApplication& app) {
    static QTranslator* installed = nullptr;
    if (installed) return true;
    auto* translator = new QTranslator(&app);
    // The program speaks Russian whatever the user's locale says.
    if (!translator->load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"),
                          QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // Deleted on failure, so nothing stays installed and a later call tries afresh.
        delete translator;
        return false;
    }
    app.installTranslator(translator);
    installed = translator;
    return true;
}
