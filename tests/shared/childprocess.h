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

// What a finished child left: its exit status (-1 where it crashed, could
// not start or never ended) and everything it wrote; a line saying which of
// those ends stderr.
struct Run
{
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// Longer than any picture takes to make, even in the sanitizers' build on a
// busy machine: a child still running then has hung.
constexpr int childRunLimit = 120000;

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
    const bool ended = process.waitForFinished(childRunLimit);
    if (!ended) {
        process.kill();
        process.waitForFinished();
    }
    Run run;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    if (process.error() == QProcess::FailedToStart)
        run.err += (program + QStringLiteral(" did not start: ") + process.errorString()).toLocal8Bit();
    else if (!ended)
        run.err += QStringLiteral("%1 did not end within %2 s, and was killed")
                       .arg(program)
                       .arg(childRunLimit / 1000)
                       .toLocal8Bit();
    else if (process.exitStatus() == QProcess::NormalExit)
        run.status = process.exitCode();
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

// The program, started, gives up within 10 s with status 1 and a single
// line on stderr that starts with `start` and holds `advice`. It takes well
// under a second: a program still running then has gone on to start.
inline void verifyFailsWithOneLine(QProcess& program, const QString& start, const QString& advice)
{
    if (!endsWithin(program, 10000)) {
        stop(program);
        QFAIL(qPrintable(QStringLiteral("the program did not give up within 10 s; stderr was:\n")
            + QString::fromLocal8Bit(program.readAllStandardError())));
    }
    const QString errors = QString::fromLocal8Bit(program.readAllStandardError());
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QVERIFY2(program.exitCode() == 1, qPrintable(QStringLiteral("exit code %1").arg(program.exitCode())));

    const QStringList lines = errors.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY2(lines.size() == 1, qPrintable(QStringLiteral("stderr was:\n") + errors));
    QVERIFY2(lines[0].startsWith(start), qPrintable(lines[0]));
    QVERIFY2(lines[0].contains(advice), qPrintable(lines[0]));
}
