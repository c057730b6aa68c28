// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// missingtools.h: what a test program that needs outside tools does without
// them: skipped (CTest's 77) on a developer's machine, failed under CI,
// which installs the test packages, so that a missing one is a fault there.
#pragma once

#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <cstdio>

// The tools of `tools` not on the PATH, as one line.
inline QString missingTools(const QStringList& tools)
{
    QStringList absent;
    for (const QString& tool : tools) {
        if (QStandardPaths::findExecutable(tool).isEmpty())
            absent << tool;
    }
    return absent.join(QLatin1String(", "));
}

inline bool ciRun()
{
    return qEnvironmentVariable("CI") == QLatin1String("true");
}

// The exit status of test program `test` when `missing` names tools it
// needs, after one line saying so.
inline int missingToolsStatus(const char* test, const QString& missing)
{
    if (ciRun()) {
        std::fprintf(
            stderr, "%s: not installed: %s (scripts/install-deps.sh --test)\n", test, qPrintable(missing));
        return 1;
    }
    std::printf("%s: skipped, not installed: %s (scripts/install-deps.sh --test installs them)\n", test,
        qPrintable(missing));
    return 77;
}
