// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// leastprobe.cpp: the least Qt programs that open the program's window, for
// its start-up to be measured against.
//
//   least-probe             a fixed 1000 x 800 widget holding an 800 x 800
//                           native GL view in a container that only clears
//   least-probe --faithful  the same with the panel's five controls and
//                           their texts, and a first frame that is the
//                           program's: the white outline triangle
//
// Both views are made as the program's is now, a QWindow with its own
// context, so the comparison is like for like. Nothing else.
#include "startupwatch.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QOpenGLContext>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <GL/gl.h>

#include <cstring>

namespace {

class LeastView : public QWindow
{
    Q_OBJECT

public:
    explicit LeastView(bool triangle)
        : triangle(triangle)
    {
        setSurfaceType(QWindow::OpenGLSurface);
    }

signals:
    void frameSwapped();

protected:
    void exposeEvent(QExposeEvent*) override
    {
        if (!isOnScreen())
            return;
        if (!context.isValid()) {
            context.setFormat(requestedFormat());
            context.create();
        }
        if (!context.makeCurrent(this))
            return;
        glViewport(0, 0, width(), height());
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        if (triangle) {
            glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
            glColor3f(1, 1, 1);
            glBegin(GL_TRIANGLES);
            glVertex2f(0.0f, 0.57735026f);
            glVertex2f(-0.5f, -0.28867513f);
            glVertex2f(0.5f, -0.28867513f);
            glEnd();
        }
        context.swapBuffers(this);
        emit frameSwapped();
    }

private:
    // A child window is exposed as soon as it is mapped, before the window
    // that holds it is on screen: a frame drawn then is lost, and a second
    // expose follows once the whole window is shown.
    bool isOnScreen() const
    {
        const QWindow* top = this;
        while (top->parent())
            top = top->parent();
        return isExposed() && top->isExposed();
    }

    QOpenGLContext context;
    bool triangle = false;
};

// The panel's controls in a column, with the panel's margins and size.
void addPanel(QWidget* window)
{
    auto* panel = new QWidget(window);
    panel->move(800, 0);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(11, 11, 11, 11);
    column->setSpacing(11);
    column->addWidget(new QCheckBox(QStringLiteral("Закрашивать")));
    column->addWidget(new QCheckBox(QStringLiteral("Цвет зависит от глубины")));
    column->addWidget(new QPushButton);
    column->addWidget(new QLabel(QStringLiteral("Глубина рекурсии:")));
    auto* slider = new QSlider(Qt::Vertical);
    slider->setRange(1, 7);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setTickInterval(1);
    column->addWidget(slider);
    panel->resize(QSize(198, 430).expandedTo(panel->minimumSizeHint()));
}

} // namespace

int main(int argc, char* argv[])
{
    const bool faithful = argc > 1 && std::strcmp(argv[1], "--faithful") == 0;
    QApplication app(argc, argv);

    QWidget window;
    window.setFixedSize(1000, 800);
    auto* view = new LeastView(faithful);
    QWidget::createWindowContainer(view, &window)->setFixedSize(800, 800);
    if (faithful)
        addPanel(&window);
    StartupWatch watch(&window);
    QObject::connect(view, &LeastView::frameSwapped, &watch, &StartupWatch::frameSwapped);
    window.show();
    return QApplication::exec();
}

#include "leastprobe.moc"
