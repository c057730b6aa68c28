// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// shrunkpainting.h: paints the program's widgets right where a screen has
// fewer device pixels than logical ones.
#pragma once

#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>

class QWidget;

// Qt 6.4's QPainter takes a device pixel ratio below 1 as 1
// (QPainterPrivate::effectiveDevicePixelRatio), so in a window scaled down
// every widget paints at its full logical size, at its logical place in the
// smaller backing store: the panel's controls land past the window's edge
// and dialogs are cut. Installed on the application where the screen's
// ratio is below 1, this filter draws each window, as Qt asks for its
// update, into a picture at its logical size, children and all; and every
// widget's paint event, instead of painting the widget, paints that picture
// scaled down, placed where Qt's painter has it, so that whatever part Qt
// paints shows the right pixels. A part Qt places wrong, the window is then
// painted whole. Input and accessibility are untouched, as the widgets'
// geometry is right. Can go once Qt paints at ratios below 1 itself (not so
// up to Qt 6.7); tst_screens shows it, reading the panel back at factors
// below 1.
class ShrunkPainting : public QObject
{
    Q_OBJECT

public:
    explicit ShrunkPainting(QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void draw(QWidget* window);
    void paint(QWidget* widget);
    void paintWhole(QWidget* window);

    // Set while a window is drawn into its picture: its widgets paint then.
    bool drawing = false;
    // Each window's picture, drawn as a round of painting begins.
    QHash<QWidget*, QImage> pictures;
    // Windows asked to be painted whole, and those being painted whole now.
    QSet<QWidget*> askedWhole;
    QSet<QWidget*> paintingWhole;
};
