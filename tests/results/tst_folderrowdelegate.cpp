// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppData.h"
#include "FileSizeBarView.h"
#include "FolderItemModel.h"
#include "FolderRowDelegate.h"
#include "FolderView.h"
#include "RowText.h"
#include "TreeFixture.h"

#include <QImage>
#include <QTest>

// Checks how a folder row is drawn and worded. The data-driven bar test asks for the number of
// filled steps from sizes alone, and the text test compares finished strings. The backdrop test
// renders a real FolderView with a small tree and reads pixels back from the picture, so it covers
// model, view and painting together.
class TestFolderRowDelegate : public QObject
{
    Q_OBJECT

private slots:
    void barFillsTheShare_data();
    void barFillsTheShare();
    void rowTextJoinsNameAndSize();
    void rowsAlternateBackdropByDepth();
};

void TestFolderRowDelegate::barFillsTheShare_data()
{
    QTest::addColumn<qint64>("fileSize");
    QTest::addColumn<qint64>("totalSize");
    QTest::addColumn<int>("steps");
    constexpr int full = FileSizeBarView::kSteps;
    QTest::newRow("whole") << qint64(40) << qint64(40) << full;
    // Integer division, so an odd step count expects the lower half.
    QTest::newRow("half") << qint64(20) << qint64(40) << full / 2;
    QTest::newRow("zero-byte file") << qint64(0) << qint64(40) << 0;
    QTest::newRow("total zero") << qint64(0) << qint64(0) << 0;
    QTest::newRow("total zero, value above") << qint64(7) << qint64(0) << 0;
    QTest::newRow("value above total") << qint64(50) << qint64(40) << full;
    // 2^52 of 2^53 bytes is exactly half, so huge sizes must fill as many steps as 20 of 40 does.
    QTest::newRow("petabytes") << (qint64(1) << 52) << (qint64(1) << 53) << full / 2;
}

void TestFolderRowDelegate::barFillsTheShare()
{
    QFETCH(qint64, fileSize);
    QFETCH(qint64, totalSize);
    QFETCH(int, steps);
    // The inner parentheses keep the macro from splitting its arguments at the comma in the
    // braces.
    QCOMPARE((FileSizeBarView{fileSize, totalSize}.filledSteps()), steps);
}

void TestFolderRowDelegate::rowTextJoinsNameAndSize()
{
    // Units are decimal: 1234567890 / 10^9 gives 1.23 GB.
    QCOMPARE(folderRowText("Documents", 1234567890), QStringLiteral("Documents [1.23 GB]"));
    QCOMPARE(folderRowText("empty.txt", 0), QStringLiteral("empty.txt [0 B]"));
}

void TestFolderRowDelegate::rowsAlternateBackdropByDepth()
{
    AppData appData;
    appData.setSelectedDirectorySize(10);
    FolderView view(appData);
    view.resize(400, 300);
    view.setTree(buildFixtureTree(folder("root", {folder("a", {file("x", 5)}), file("b", 5)})));
    view.expandAll();
    QCOMPARE(view.folderModel().rowCount(view.folderModel().index(0, 0)), 2);
    const QImage image = view.viewport()->grab().toImage();
    // The row number equals the depth: 0 is the root, 1 its first child, 2 that child's first
    // child. Depth 2 exists only if "a" is listed before "b", which has no children.
    const auto colorAt = [&](int row) {
        const QModelIndex root = view.folderModel().index(0, 0);
        QModelIndex index = root;
        if (row == 1)
            index = view.folderModel().index(0, 0, root);
        if (row == 2)
            index = view.folderModel().index(0, 0, index.model()->index(0, 0, root));
        const QRect rect = view.visualRect(index);
        // The top-right corner: past the text, above the bar.
        return image.pixelColor(rect.right() - 2, rect.top() + 1);
    };
    const QColor plainRoot = colorAt(0);
    const QColor tintedChild = colorAt(1);
    const QColor plainGrandchild = colorAt(2);
    QCOMPARE(plainRoot, plainGrandchild);
    QVERIFY2(tintedChild != plainRoot, qPrintable(tintedChild.name()));
}

QTEST_MAIN(TestFolderRowDelegate)
#include "tst_folderrowdelegate.moc"
