// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// wgl.h: the OpenGL view that draws the hexagram fractal.
#pragma once

#include "figureparameters.h"

#include <QColor>
#include <QSize>
#include <QWindow>

#include <memory>

class QOpenGLContext;

// Draws the unit triangle (side 1, apex up, centroid at the origin) in the
// current colour and matrix.
void paintTria();

// A native window with a GL context of its own, drawn into directly: each
// change makes the context current, paints and swaps before the slot
// returns. The main window embeds it with QWidget::createWindowContainer.
class wGL : public QWindow
{
    Q_OBJECT

public:
    explicit wGL(QWindow* parent = nullptr, const char* name = nullptr);
    ~wGL() override;

    // What the view draws now, for those that describe or check it.
    unsigned char depth() const { return maxDepth; }
    bool filled() const { return fill; }
    bool depthShaded() const { return coloredDepth; }
    QColor color() const { return baseColor; }
    FigureParameters parameters() const;

    // The view's context, made on first use; null where none can be made.
    QOpenGLContext* context();

    // All four at once, drawn as one frame.
    void setParameters(const FigureParameters& parameters);

public slots:
    virtual void setMaxDepth(unsigned char maxDepth);
    virtual void setFill(bool fill);
    virtual void setBaseColor(QColor color);
    virtual void setColoredDepth(bool colored);

signals:
    // A frame is on screen: emitted after every swap.
    void frameSwapped();

protected:
    virtual void initializeGL();
    virtual void paintGL();
    void exposeEvent(QExposeEvent* event) override;
    void showEvent(QShowEvent* event) override;

    void paintStarOfDavid(unsigned int iteration) const;

    unsigned char maxDepth = 1;
    QColor baseColor = QColor(255, 255, 255);
    bool coloredDepth = false;
    // The polygon mode lives in the GL context; this records it for those
    // that describe or save the figure, and for a context made after it was
    // chosen.
    bool fill = false;

private:
    void updateGL();
    void setPolygonMode();
    bool isOnScreen() const;
    void drawFrame(int width, int height);

    std::unique_ptr<QOpenGLContext> glContext;
    bool initialized = false;
    // The polygon mode set in the context, where it may lag behind `fill`.
    bool contextFill = false;
    bool exposeQueued = false;
    // The pixel ratio of the frame on the surface, where that frame shows
    // the figure as it stands; 0 for none.
    qreal frameRatio = 0;
    // The pixel size the context's viewport was last set to; empty before
    // the first frame.
    QSize viewportSize;
};
