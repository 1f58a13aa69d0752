// SPDX-License-Identifier: GPL-3.0-or-later
#include "Translations.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTest>
#include <QTranslator>

// Checks that installTranslations() picks the window texts by the default locale. For each row the
// test sets that locale, installs the translators and looks up a menu text and a text with
// placeholders. cleanup() then takes the translators away, as they would otherwise still answer in
// the next row.
class TestTranslations : public QObject
{
    Q_OBJECT

private slots:
    void windowTextsFollowTheSystemLanguage_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("freeSpace");
        QTest::newRow("C") << "C"
                           << "&File"
                           << "Free space on selected volume [Data]: 1 GB / 2 GB";
        QTest::newRow("English") << "en_GB"
                                 << "&File"
                                 << "Free space on selected volume [Data]: 1 GB / 2 GB";
        QTest::newRow("German")
            << "de_DE"
            << "&Datei"
            << "Freier Speicher auf dem ausgewählten Volume [Data]: 1 GB / 2 GB";
    }

    void windowTextsFollowTheSystemLanguage()
    {
        QFETCH(QString, locale);
        // Has to come before installTranslations(), which is given no locale of its own.
        QLocale::setDefault(QLocale(locale));
        installTranslations(*QCoreApplication::instance());
        QFETCH(QString, file);
        // translate() returns the source text when no translator has the entry, so a missing
        // German entry shows up as "&File".
        QCOMPARE(QCoreApplication::translate("MainWindow", "&File"), file);
        QFETCH(QString, freeSpace);
        QCOMPARE(QCoreApplication::translate("FreeSpaceLineView",
                                             "Free space on selected volume [%1]: %2 / %3")
                     .arg(QStringLiteral("Data"), QStringLiteral("1 GB"), QStringLiteral("2 GB")),
                 freeSpace);
    }

    void cleanup()
    {
        // Each row starts from English again.
        for (auto* translator : QCoreApplication::instance()->findChildren<QTranslator*>()) {
            // Reaches just the translators that are children of the application object.
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
    }
};

QTEST_GUILESS_MAIN(TestTranslations)
#include "tst_translations.moc"
