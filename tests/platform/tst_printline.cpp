// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrintLine.h"

#include <QTest>

// Checks that LineSafe turns control bytes in a name into visible \xNN text, so that the name
// stays on one printed line, and leaves other bytes alone, even invalid UTF-8. The data rows pair
// a raw name with its expected bytes, which the test function compares with the view.
class TestPrintLine : public QObject
{
    Q_OBJECT

private slots:
    void namesAreKeptToOneLine_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("printed");
        QTest::newRow("plain") << QByteArray("report.pdf") << QByteArray("report.pdf");
        // The characters \x41 are plain text in this name: a backslash is left as it is, not
        // doubled.
        QTest::newRow("utf-8 and blanks")
            << QByteArray("Caf\xc3\xa9 menu \\x41.txt") << QByteArray("Caf\xc3\xa9 menu \\x41.txt");
        QTest::newRow("invalid utf-8") << QByteArray("a\xff\xfe") << QByteArray("a\xff\xfe");
        QTest::newRow("line feed") << QByteArray("x\nBookmark saved for /etc")
                                   << QByteArray("x\\x0aBookmark saved for /etc");
        QTest::newRow("tab, return, escape, delete")
            << QByteArray("a\tb\rc\x1b[31md\x7f") << QByteArray("a\\x09b\\x0dc\\x1b[31md\\x7f");
    }

    void namesAreKeptToOneLine()
    {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, printed);
        const LineSafe safe(std::string_view(name.constData(), std::size_t(name.size())));
        QCOMPARE(QByteArray(safe.view().data(), qsizetype(safe.view().size())), printed);
        // A name that needs no change is viewed in place, not copied, so name has to outlive safe.
        if (name == printed)
            QCOMPARE(static_cast<const void*>(safe.view().data()),
                     static_cast<const void*>(name.constData()));
    }
};

QTEST_GUILESS_MAIN(TestPrintLine)
#include "tst_printline.moc"
