// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// startupcheck.cpp: tells at start-up, in one line, why a program cannot
// open its window or draw.
#include "startupcheck.h"

#include "sessionbus.h"
#include "windowsystemcheck.h"

#include <cstdio>

StartupCheck::StartupCheck(const char* program)
    : program(QString::fromUtf8(program))
    , messages([this](const QString& fatalText) {
        refuse(WindowSystemCheck::whyNoWindowSystem(messages.said(), fatalText));
    })
{
    SessionBus::preventAutolaunch();
}

StartupCheck::~StartupCheck()
{
    driver.drop();
    messages.drop();
    release();
}

void StartupCheck::holdDriverMessages()
{
    driver.hold();
}

void StartupCheck::release()
{
    driver.release();
    messages.release(program, WindowSystemCheck::xDisplayName());
}

bool StartupCheck::passes(const QString& problem) const
{
    return problem.isEmpty() || refuse(problem);
}

// One line, whatever the settings the problem quotes hold.
bool StartupCheck::refuse(const QString& problem) const
{
    driver.drop();
    QString line;
    for (const QChar c : problem)
        line += c.category() == QChar::Other_Control
            ? QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'))
            : QString(c);
    std::fprintf(stderr, "%s: %s\n", qPrintable(program), qPrintable(line));
    std::fflush(stderr);
    return false;
}
