// clearview.h: floor (a), an empty frame in the program's own view and
// window.
#pragma once

#include "wgl.h"

// The program's view with a frame that only clears: what a frame costs the
// window, the toolkit and the view's redraw path before any triangle.
class ClearView : public wGL
{
    Q_OBJECT

public:
    using wGL::wGL;

protected:
    void paintGL() override;
};

// A window laid out as the program's, the panel included, around a ClearView.
QWidget* createClearWindow(ClearView** view);
