// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// childprocess.h: the program and the tools a test starts as children, run
// to their end and read back.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>

#include <sys/resource.h>

// What a finished child left: its exit status (-1 where it crashed or never
// ended) and everything it wrote.
struct Run
{
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// The child's address space is limited to `mebibytes`, as `ulimit -v` does.
inline void limitAddressSpace(QProcess& process, qint64 mebibytes)
{
    process.setChildProcessModifier([mebibytes] {
        const rlimit limit {static_cast<rlim_t>(mebibytes) << 20, static_cast<rlim_t>(mebibytes) << 20};
        setrlimit(RLIMIT_AS, &limit);
    });
}

// `memoryLimit`, where not 0, limits the child's address space to so many
// mebibytes.
inline Run runProgram(const QString& program, const QStringList& arguments,
    const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(), qint64 memoryLimit = 0)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    if (memoryLimit > 0)
        limitAddressSpace(process, memoryLimit);
    process.start(program, arguments);
    process.waitForFinished(120000);
    Run run;
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

// waitForFinished() says false for a program that has already ended.
inline bool endsWithin(QProcess& process, int milliseconds)
{
    return process.state() == QProcess::NotRunning || process.waitForFinished(milliseconds);
}

// Asks a child that is still running to end, and ends it where it does not.
inline void stop(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished();
    }
}

// The program, started, gives up within 30 s with status 1 and a single
// line on stderr that starts with `start` and holds `advice`.
inline void verifyFailsWithOneLine(QProcess& program, const QString& start, const QString& advice)
{
    if (!endsWithin(program, 30000)) {
        stop(program);
        QFAIL("the program neither started nor gave up within 30 s");
    }
    const QString errors = QString::fromLocal8Bit(program.readAllStandardError());
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QVERIFY2(program.exitCode() == 1, qPrintable(QStringLiteral("exit code %1").arg(program.exitCode())));

    const QStringList lines = errors.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY2(lines.size() == 1, qPrintable(QStringLiteral("stderr was:\n") + errors));
    QVERIFY2(lines[0].startsWith(start), qPrintable(lines[0]));
    QVERIFY2(lines[0].contains(advice), qPrintable(lines[0]));
}
