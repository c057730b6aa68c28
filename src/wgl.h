// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// wgl.h: the OpenGL view that draws the hexagram fractal.
#pragma once

#include "figureparameters.h"

#include <QByteArray>
#include <QColor>
#include <QRect>
#include <QSize>
#include <QWindow>

#include <functional>
#include <memory>

class QOpenGLContext;

// Draws the unit triangle (side 1, apex up, centroid at the origin) in the
// current colour and matrix.
void paintTria();

// The view's whole frame of `figure` in the current context, into its bound
// framebuffer and viewport: the GL state it depends on, the one clear (to
// `background`, black on screen; the clear fills the whole framebuffer,
// whatever the viewport), the base colour, the upright triangle, then the
// stars. A context made without any window system draws the same picture
// with it.
void paintFrame(const FigureParameters& figure, const QColor& background = Qt::black);
// A picture of `picture` pixels in the bound framebuffer: the figure in the
// square `square` of it (y down, as the picture's rows go) over
// `background`, which fills the rest.
void paintPicture(
    const FigureParameters& figure, const QSize& picture, const QRect& square, const QColor& background);
// The stars of `figure` from level `iteration` down, each in its own frame of
// the current matrix.
void paintStars(const FigureParameters& figure, unsigned int iteration);
// The bound framebuffer, of `picture` pixels, read back from the top of the
// picture down in strips of `rows` rows (fewer in the last), packed RGB, or
// RGBA where `alpha`, each strip's rows bottom up as OpenGL keeps them; each
// strip goes to `take` as soon as it is read. False where OpenGL gave an
// error or `take` returned false.
bool readFrameStrips(
    const QSize& picture, bool alpha, int rows, const std::function<bool(QByteArray strip)>& take);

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
    // The figure as it stands, drawn off screen with the view's own context
    // (the window need not exist) as paintPicture() draws it, and read back
    // as readFrameStrips() reads it, RGBA where the background is
    // transparent, so that the whole picture is never held at once. False
    // where OpenGL cannot draw the picture or `take` returned false.
    bool renderStrips(const QSize& picture, const QRect& square, const QColor& background, int rows,
        const std::function<bool(QByteArray strip)>& take);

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
    // The polygon mode lives here rather than only in the GL context, so
    // that a frame drawn off screen, in a new context, has it too.
    bool fill = false;

private:
    void updateGL();
    bool isOnScreen() const;
    void drawFrame(int width, int height);

    std::unique_ptr<QOpenGLContext> glContext;
    bool initialized = false;
    bool exposeQueued = false;
    // The pixel ratio of the frame on the surface, where that frame shows
    // the figure as it stands; 0 for none.
    qreal frameRatio = 0;
    // The pixel size the context's viewport was last set to; empty before
    // the first frame.
    QSize viewportSize;
};
