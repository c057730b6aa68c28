// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// virtualx.h: a virtual X server of a test's own, and what the programs
// started on it need.
#pragma once

#include "childprocess.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSize>
#include <QTest>

#include <functional>

// What every child needs (its home and XDG folders among it, so that its
// files, and the window manager's, go where the test's own go), and the
// sanitizers' settings where the test runs under them.
inline QProcessEnvironment baseEnvironment()
{
    const QProcessEnvironment own = QProcessEnvironment::systemEnvironment();
    QProcessEnvironment env;
    for (const char* name : {"PATH", "HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME",
             "XDG_STATE_HOME", "LD_PRELOAD", "ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"}) {
        if (own.contains(QLatin1String(name)))
            env.insert(QLatin1String(name), own.value(QLatin1String(name)));
    }
    return env;
}

// Waits, letting the test's event loop run, until `done` holds.
inline bool waitFor(const std::function<bool()>& done, int ms = 10000)
{
    for (QDeadlineTimer deadline(ms); !deadline.hasExpired(); QTest::qWait(50)) {
        if (done())
            return true;
    }
    return done();
}

// A virtual X server that picks a free display for itself.
class VirtualX
{
public:
    VirtualX() = default;
    ~VirtualX() { stop(server); }
    VirtualX(const VirtualX&) = delete;
    VirtualX& operator=(const VirtualX&) = delete;

    QString start(QSize size)
    {
        server.start(QStringLiteral("Xvfb"),
            {"-displayfd", "1", "-screen", "0",
                QStringLiteral("%1x%2x24").arg(size.width()).arg(size.height()), "-nolisten", "tcp"});
        if (!server.waitForStarted())
            return QStringLiteral("Xvfb does not start: ") + server.errorString();
        for (QDeadlineTimer deadline(20000); !server.canReadLine() && !deadline.hasExpired();) {
            if (server.state() != QProcess::Running)
                return QStringLiteral("Xvfb ended: ") + QString::fromLocal8Bit(server.readAllStandardError());
            server.waitForReadyRead(100);
        }
        const QByteArray number = server.readLine().trimmed();
        if (number.isEmpty())
            return QStringLiteral("Xvfb named no display within 20 s");
        display = QLatin1Char(':') + QString::fromLatin1(number);
        return {};
    }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = baseEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display);
        return env;
    }

    // xdotool on this server: says why not, or nothing when done.
    QString input(const QStringList& arguments) const
    {
        const Run run = runProgram(QStringLiteral("xdotool"), arguments, environment());
        return run.status == 0 ? QString()
                               : QStringLiteral("xdotool %1 failed: %2")
                                     .arg(arguments.join(QLatin1Char(' ')), QString::fromLocal8Bit(run.err));
    }

    QString display;

private:
    QProcess server;
};
