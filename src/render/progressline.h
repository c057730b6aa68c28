// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// progressline.h: one line on a terminal that says how far a long render
// has come.
#pragma once

#include "exportprogress.h"

#include <QElapsedTimer>
#include <QString>

#include <cstdio>

// Writes nothing unless `stream` is a terminal and the render has taken
// longer than `delayMs` since the object was made: a quick render, a pipe or
// a log stays clean. The line is rewritten in place and wiped by finish(),
// so that a message after it starts on a clean line.
class ProgressLine
{
public:
    static constexpr int defaultDelayMs = 500;

    explicit ProgressLine(FILE* stream, int delayMs = defaultDelayMs);
    ~ProgressLine() { finish(); }
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    void update(ExportStage stage, double done);
    // Wipes the line, if it was shown; updates after this show nothing.
    void finish();
    // update() as an export's progress callback.
    ExportProgress callback();

    // What the line says at a stage, e.g. "encoding 40 %".
    static QString text(ExportStage stage, double done);

private:
    void show(const QString& line);

    FILE* stream;
    const bool terminal;
    const int delayMs;
    QElapsedTimer clock;
    qint64 lastShownMs = -1;
    QString shown;
    ExportStage shownStage = ExportStage::Drawing;
    bool finished = false;
};
