// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// subjects.cpp: the program's window and the two floors, shown side by side.
#include "subjects.h"

#include "mainwindow.h"
#include "wgl.h"

#include <QGuiApplication>
#include <QOpenGLContext>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {

constexpr int gap = 10;
constexpr int settleMs = 50;
constexpr int exposeTimeoutMs = 10000;

bool waitExposed(QWindow* window)
{
    for (int waited = 0; !(window && window->isExposed()); waited += 5) {
        if (waited > exposeTimeoutMs)
            return false;
        runEventLoop(5);
    }
    return true;
}

} // namespace

Subjects::Subjects()
    : program(createMainWindow())
    , programView(findView(*program))
    , bare(std::make_unique<BareView>())
    , native(std::make_unique<NativeView>())
{
    wGL* view = programView;
    subjects[View] = {"view", "view",
        [view](const Figure& f) {
            view->setFill(f.fill);
            view->setColoredDepth(f.shaded);
            view->setMaxDepth(static_cast<unsigned char>(f.depth));
        },
        [view](const Figure& f) { view->setMaxDepth(static_cast<unsigned char>(f.depth)); },
        [view] { return static_cast<QWindow*>(view); }, new FrameMeter(view)};
    BareView* b = bare.get();
    subjects[Bare] = {"bare", "(b)", [b](const Figure& f) { b->draw(f); },
        [b](const Figure& f) { b->draw(f); }, [b] { return b->windowHandle(); }, new FrameMeter(b)};
    NativeView* d = native.get();
    subjects[Native] = {"native", "(d)", [d](const Figure& f) { d->draw(f); },
        [d](const Figure& f) { d->draw(f); }, [d] { return static_cast<QWindow*>(d); }, new FrameMeter(d)};

    QObject::connect(view, &wGL::frameSwapped, subjects[View].meter, &FrameMeter::swapped);
    QObject::connect(b, &QOpenGLWidget::frameSwapped, subjects[Bare].meter, &FrameMeter::swapped);
    QObject::connect(d, &NativeView::frameSwapped, subjects[Native].meter, &FrameMeter::swapped);
}

Subjects::~Subjects() = default;

std::string Subjects::showAll()
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const int width = program->width() + gap + bare->width() + gap + native->width();
    if (screen.width() < width || screen.height() < program->height())
        return "the " + std::to_string(screen.width()) + " x " + std::to_string(screen.height())
            + " screen cannot show the program's window and both floors side by side ("
            + std::to_string(width) + " x " + std::to_string(program->height()) + " needed)";
    bare->move(program->width() + gap, 0);
    native->setPosition(program->width() + gap + bare->width() + gap, 0);
    bare->show();
    native->show();
    if (!native->hasContext())
        return "floor (d) has no OpenGL context";
    std::string shown = showProgram();
    if (!shown.empty())
        return shown;
    if (!waitExposed(bare->windowHandle()) || !waitExposed(native.get()))
        return "a floor's window did not appear on the screen";
    runEventLoop(settleMs);
    return {};
}

std::string Subjects::showProgram()
{
    program->move(0, 0);
    program->show();
    program->activateWindow();
    if (!waitExposed(program->windowHandle()) || !waitExposed(programView))
        return "the program's window did not appear on the screen";
    if (!programView->context() || !programView->context()->isValid())
        return "the program's view has no OpenGL context";
    runEventLoop(settleMs);
    return {};
}

QImage onScreen(QWindow* window)
{
    return window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
}
