// bareview.h: floor (b), the figure's GL calls from a bare QOpenGLWidget.
#pragma once

#include "figure.h"

#include <QOpenGLWidget>

// A QOpenGLWidget that is a window of its own with nothing else in it: the
// least a program drawing through Qt's widget composition can cost.
class BareView : public QOpenGLWidget
{
    Q_OBJECT

public:
    BareView();

    // Draws the figure and puts it on screen before returning, as the
    // program's slots do.
    void draw(const Figure& figure);

protected:
    void paintGL() override;

private:
    Figure figure;
};
