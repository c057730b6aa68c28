// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// screengrab.h: reads a window's pixels back from the window system.
#pragma once

#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWindow>

// What the window shows on screen now, in device pixels: the X server's
// copy, not any buffer of the program's.
inline QImage onScreen(const QWindow* window)
{
    return window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
}
