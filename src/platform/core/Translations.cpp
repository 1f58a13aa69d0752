// SPDX-License-Identifier: GPL-3.0-or-later
#include "Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

// Tries to load one catalogue for the current locale and installs it only if that worked; the
// program's texts and Qt's go through it in turn.
void installOne(QCoreApplication& app, const QString& name, const QString& folder)
{
    // The application is the parent because installTranslator() does not take ownership.
    auto* translator = new QTranslator(&app);
    if (translator->load(QLocale(), name, QStringLiteral("_"), folder))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

} // namespace

void installTranslations(QCoreApplication& app)
{
    installOne(app, QStringLiteral("dunmarrow"), QStringLiteral(":/i18n"));
    installOne(app, QStringLiteral("qtbase"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}
