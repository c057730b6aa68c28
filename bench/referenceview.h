// referenceview.h: a bare GL view in a window of its own, the base of the
// floors that draw the figure outside the program.
#pragma once

#include "figure.h"

#include <QOpenGLWidget>

class ReferenceView : public QOpenGLWidget
{
    Q_OBJECT

public:
    ReferenceView();

    // Stores the parameters and draws one frame at once, as the program's
    // slots do.
    void setFigure(const Figure& figure);
    void redrawNow();

protected:
    // Called when the parameters change, before the frame they ask for.
    virtual void prepare() { }
    // The GL state every frame of the figure starts from.
    void beginFrame() const;

    Figure figure;
};
