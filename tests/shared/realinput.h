// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// realinput.h: input the X server itself delivers, as from a mouse and a
// keyboard.
#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

inline const QString noXdotool = QStringLiteral("xdotool is not installed");

// Runs xdotool, whose XTEST events the X server delivers as it would a
// person's, so that the window system decides where the pointer and the
// keyboard focus go. Says why not, or nothing when done: noXdotool where it
// is missing.
inline QString realInput(const QStringList& arguments)
{
    const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    if (xdotool.isEmpty())
        return noXdotool;
    QProcess process;
    process.start(xdotool, arguments);
    if (!process.waitForFinished(10000) || process.exitCode() != 0)
        return QStringLiteral("xdotool %1 failed").arg(arguments.join(' '));
    return {};
}

// Skips the test where xdotool is missing, fails it where it did not run.
#define REAL_INPUT(...)                                                                                      \
    do {                                                                                                     \
        const QString realInputProblem = realInput(__VA_ARGS__);                                             \
        if (realInputProblem == noXdotool)                                                                   \
            QSKIP("xdotool is not installed (scripts/install-deps.sh --test installs it)");                  \
        QVERIFY2(realInputProblem.isEmpty(), qPrintable(realInputProblem));                                  \
    } while (false)
