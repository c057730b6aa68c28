// clearview.cpp: the empty frame.
#include "clearview.h"

#include "wgui.h"

#include <GL/gl.h>

void ClearView::paintGL()
{
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

// The same geometry as createMainWindow(), so that composing the window costs
// the same; the panel is not connected, the floor is driven directly.
QWidget* createClearWindow(ClearView** view)
{
    auto* window = new QWidget;
    window->setFixedSize(1000, 800);
    *view = new ClearView(window);
    (*view)->setFixedSize(800, 800);
    auto* panel = new WGUI(window);
    panel->move(800, 0);
    return window;
}
