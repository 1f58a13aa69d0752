// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QProcess>
#include <QStringList>
#include <QTest>
#include <unistd.h>

// Runs one test function of this test program again in a child process started through a
// wrapper command, for cases that need another user or a private mount namespace:
//
//   if (!isTestChild()) { ... runTestInChild({"setpriv", ...}); return; }
//   ...the checks, now inside the child...
//
// The child runs with DUNMARROW_TEST_CHILD set; its exit status is its failure count.

[[nodiscard]] inline bool isTestChild()
{
    return qEnvironmentVariableIsSet("DUNMARROW_TEST_CHILD");
}

struct ChildTestOutcome
{
    bool started = false;
    int exitCode = -1;
    QByteArray output; // standard output and error together
    [[nodiscard]] bool skipped() const { return output.contains("SKIP   :"); }
};

// `wrapper` is the command (with its arguments) that starts the child; empty for none.
[[nodiscard]] inline ChildTestOutcome runTestInChild(QStringList wrapper)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DUNMARROW_TEST_CHILD"), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    QString function = QString::fromLatin1(QTest::currentTestFunction());
    if (const char* tag = QTest::currentDataTag(); tag != nullptr && *tag != 0)
        function += u':' + QString::fromLatin1(tag);
    wrapper << QCoreApplication::applicationFilePath() << function;
    const QString program = wrapper.takeFirst();
    child.start(program, wrapper);
    ChildTestOutcome outcome;
    outcome.started = child.waitForStarted() && child.waitForFinished(120'000);
    outcome.output = child.readAll();
    outcome.exitCode = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
    return outcome;
}

// The wrapper that drops to the unprivileged user "nobody" (uid and gid 65534).
inline QStringList asUnprivilegedUser()
{
    return {QStringLiteral("setpriv"), QStringLiteral("--reuid=65534"),
            QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups")};
}

// Checks run as root say nothing about permissions. Put first in a test function: run as
// root, it runs the function again as "nobody", reports the child's outcome and returns;
// otherwise (already unprivileged, or in the child) it does nothing.
#define RUN_AS_UNPRIVILEGED_CHILD()                                                                \
    if (!isTestChild() && ::geteuid() == 0) {                                                      \
        const ChildTestOutcome outcome = runTestInChild(asUnprivilegedUser());                     \
        QVERIFY2(outcome.started, "setpriv could not be run");                                     \
        QVERIFY2(outcome.exitCode == 0, outcome.output.constData());                               \
        if (outcome.skipped())                                                                     \
            QSKIP(outcome.output.constData());                                                     \
        return;                                                                                    \
    }
