// SPDX-License-Identifier: GPL-3.0-or-later
// The information panel's folder row at the smallest width the main window allows.
#include "ElidedPathLabel.h"
#include "InformationPanelView.h"

#include <QPushButton>
#include <QTest>

namespace {
constexpr int kMinimumWindowWidth = 750; // the main window's smallest content width
} // namespace

// Lays the panel out once with a path that fits and once with one that doesn't, then checks that
// only the path gives way, never the prefix, the size or the buttons.
class TestInformationPanel : public QObject
{
    Q_OBJECT

private slots:
    void longPathKeepsTheSizeVisible_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("short") << QStringLiteral("/home/ann");
        // 110 characters, far more than the 20 that separate the two cases below.
        QTest::newRow("long") << "/srv/" + QString(40, u'a') + "/" + QString(60, u'b') + "/end";
    }

    void longPathKeepsTheSizeVisible()
    {
        QFETCH(QString, path);
        InformationPanelView panel;
        panel.setFolder(path, 2048);
        panel.resize(kMinimumWindowWidth, panel.sizeHint().height());
        panel.show();
        // Geometry is read below, so the panel has to be on screen and laid out first.
        QVERIFY(QTest::qWaitForWindowExposed(&panel));

        ElidedPathLabel* line = panel.folderLine();
        const QString shown = line->shownText();
        QVERIFY2(shown.endsWith(" KB]"), qPrintable(shown));
        QVERIFY(shown.startsWith("Selected folder: "));
        QCOMPARE(line->toolTip(), path);
        QVERIFY(line->text().contains(path));
        // Shown and full text must match for the 9-character path and differ for the long one, so
        // needless shortening fails too.
        QCOMPARE(shown == line->text(), path.size() < 20);
        QVERIFY(line->fontMetrics().horizontalAdvance(shown) <= line->contentsRect().width());
        // One rectangle around both buttons, including the gap between them.
        const QRect buttons =
            panel.selectNewFolderButton()->geometry().united(panel.rescanButton()->geometry());
        QVERIFY(!line->geometry().intersects(buttons));
        QVERIFY(buttons.right() < panel.width() - 4 && line->geometry().left() > 4);
    }
};

QTEST_MAIN(TestInformationPanel)
#include "tst_informationpanel.moc"
