// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// picturecopier.h: puts the figure on screen on the clipboard.
#pragma once

#include <QObject>

class QWidget;
class wGL;

// Copies the figure as the view shows it: the picture in the view's device
// pixels (image/png, and as an image for programs that ask for another
// type), and beside it the same figure as SVG (image/svg+xml), so that a
// drawing program can paste vectors. Owned by the window.
class PictureCopier : public QObject
{
    Q_OBJECT

public:
    PictureCopier(QWidget* window, const wGL* view);

public slots:
    void copy();

private:
    QWidget* window = nullptr;
    const wGL* view = nullptr;
};
