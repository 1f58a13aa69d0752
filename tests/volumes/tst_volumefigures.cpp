// SPDX-License-Identifier: GPL-3.0-or-later
#include "CapturedStdout.h"
#include "VolumeFigures.h"

#include <QTest>

// Checks that the volume functions return values and print nothing for an existing folder, and
// return nothing but print one error line each for a missing one. CapturedStdout has to exist
// before the first call, or that output would escape the comparison.
class TestVolumeFigures : public QObject
{
    Q_OBJECT

private slots:
    void missingPath();
    void existingPath();
};

void TestVolumeFigures::missingPath()
{
    const QString path = QStringLiteral("/no/such/dunmarrow/folder");
    CapturedStdout out;
    QVERIFY(!volumeLabel(path));
    QVERIFY(!availableBytes(path));
    QVERIFY(!totalBytes(path));
    // Lines are compared character for character and in call order: label, available, total.
    QCOMPARE(out.lines(),
             QStringList({"Error retrieving volume label: " + path + ": No such file or directory",
                          "Error retrieveing volume information: " + path,
                          "Error retrieveing volume information: " + path}));
}

void TestVolumeFigures::existingPath()
{
    const QString path = QDir::tempPath();
    CapturedStdout out;
    const auto label = volumeLabel(path);
    const auto available = availableBytes(path);
    const auto total = totalBytes(path);
    QVERIFY(label && !label->isEmpty());
    QVERIFY(available && total);
    QVERIFY(*total > 0);
    QVERIFY(*available >= 0 && *available <= *total);
    QVERIFY(out.lines().isEmpty());
}

QTEST_GUILESS_MAIN(TestVolumeFigures)
#include "tst_volumefigures.moc"
