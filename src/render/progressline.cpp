// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// progressline.cpp: one line on a terminal that says how far a long render
// has come.
#include "progressline.h"

#include <unistd.h>

#include <cmath>

namespace {

// A terminal redrawn more often than this only flickers.
constexpr qint64 redrawEveryMs = 100;

// From the cursor to the end of the line.
constexpr const char* wipeRest = "\033[K";

} // namespace

ProgressLine::ProgressLine(FILE* stream, int delayMs)
    : stream(stream)
    , terminal(isatty(fileno(stream)) == 1)
    , delayMs(delayMs)
{
    clock.start();
}

void ProgressLine::finish()
{
    if (!shown.isEmpty()) {
        std::fprintf(stream, "\r%s", wipeRest);
        std::fflush(stream);
        shown.clear();
    }
    finished = true;
}

void ProgressLine::update(ExportStage stage, double done)
{
    if (!terminal || finished || clock.elapsed() < delayMs)
        return;
    const QString line = text(stage, done);
    // A new stage shows at once; a new share of the same one when the line
    // was last drawn long enough ago.
    const bool sameStage = !shown.isEmpty() && stage == shownStage;
    if (line == shown || (sameStage && clock.elapsed() - lastShownMs < redrawEveryMs))
        return;
    show(line);
    shownStage = stage;
}

ExportProgress ProgressLine::callback()
{
    return [this](ExportStage stage, double done) { update(stage, done); };
}

QString ProgressLine::text(ExportStage stage, double done)
{
    const int percent = static_cast<int>(std::floor(qBound(0.0, done, 1.0) * 100));
    switch (stage) {
    case ExportStage::Drawing:
        return QStringLiteral("hexagram-render: drawing %1 %").arg(percent);
    case ExportStage::Encoding:
        return QStringLiteral("hexagram-render: encoding %1 %").arg(percent);
    }
    return {};
}

void ProgressLine::show(const QString& line)
{
    std::fprintf(stream, "\r%s%s", qPrintable(line), wipeRest);
    std::fflush(stream);
    shown = line;
    lastShownMs = clock.elapsed();
}
