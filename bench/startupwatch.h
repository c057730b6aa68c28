// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// startupwatch.h: lets a start-up probe tell the benchmark, through its
// standard output, when its first frame is on screen and how many frames
// start-up took.
#pragma once

#include <QObject>
#include <QTimer>

// The view's swap signal is connected to frameSwapped(). Prints
// "first-frame" at the first swap; once no frame has followed for a while,
// prints "drawn <figure frames drawn> swapped <swaps> peak-rss-kib <peak
// memory>" and quits the application. Gives up with exit status 1 when no
// frame comes at all.
class StartupWatch : public QObject
{
    Q_OBJECT

public:
    explicit StartupWatch(QObject* parent);

    void frameSwapped();

private:
    void settled() const;

    QTimer timer;
    int swaps = 0;
};
