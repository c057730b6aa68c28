// wgl.h: the OpenGL view that draws the hexagram fractal.
#pragma once

#include <QColor>
#include <QOpenGLWidget>

// Draws the unit triangle (side 1, apex up, centroid at the origin) in the
// current colour and matrix.
void paintTria();

class wGL : public QOpenGLWidget
{
    Q_OBJECT

public:
    explicit wGL(QWidget* parent = nullptr, const char* name = nullptr);

    // What the view draws now, for those that describe or check it.
    unsigned char depth() const { return maxDepth; }
    bool filled() const { return fill; }
    bool depthShaded() const { return coloredDepth; }
    QColor color() const { return baseColor; }

public slots:
    virtual void setMaxDepth(unsigned char maxDepth);
    virtual void setFill(bool fill);
    virtual void setBaseColor(QColor color);
    virtual void setColoredDepth(bool colored);

protected:
    void initializeGL() override;
    void paintGL() override;
    void paintEvent(QPaintEvent* event) override;

    void paintStarOfDavid(unsigned int iteration);

    unsigned char maxDepth = 1;
    QColor baseColor = QColor(255, 255, 255);
    bool coloredDepth = false;
    // The polygon mode is kept here rather than in the GL context: the
    // toolkit's compositor may change it between our paints.
    bool fill = false;

private:
    void redrawNow();
};
