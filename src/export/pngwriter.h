// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// pngwriter.h: the figure drawn by the view off screen, as a PNG.
#pragma once

#include "figureparameters.h"

#include <QByteArray>
#include <QString>

class wGL;

// The PNG of the figure `size` pixels square, drawn off screen by `view`
// (which then draws that figure), or by a view of its own where that is
// null; needs a GUI application. Empty, with the reason in `error`, where
// OpenGL cannot draw it.
QByteArray pngPicture(const FigureParameters& figure, int size, wGL* view, QString* error);
