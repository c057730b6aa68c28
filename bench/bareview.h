// bareview.h: floor (b), the program's GL call sequence in a bare view.
#pragma once

#include "referenceview.h"

// Issues the same immediate-mode calls, in the same order, as the program's
// view, from a QOpenGLWidget that is a window of its own with nothing else
// in it: the least any program drawing this way can cost.
class BareView : public ReferenceView
{
    Q_OBJECT

protected:
    void paintGL() override;

private:
    void paintStar(unsigned int iteration);
};
