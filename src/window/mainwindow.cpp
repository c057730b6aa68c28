// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// mainwindow.cpp: the program's one window.
#include "mainwindow.h"

#include "subsurfaceshow.h"
#include "viewdescription.h"
#include "viewkeys.h"
#include "viewmenu.h"
#include "wgl.h"
#include "wgui.h"
#include "windowkeeper.h"

#include <QCoreApplication>
#include <QGuiApplication>

namespace {

// Names the widget that shows the view for screen readers and keeps its
// description saying what the view draws. Connected after the view's own
// slots, so the description is made once the view has taken the change.
void describeView(QWidget* viewWidget, const wGL* view, const WGUI* panel)
{
    auto* description = new ViewDescription(viewWidget, view);
    QObject::connect(panel, &WGUI::changeDepth, description, &ViewDescription::refresh);
    QObject::connect(panel, &WGUI::changeFill, description, &ViewDescription::refresh);
    QObject::connect(panel, &WGUI::changeColoredDepth, description, &ViewDescription::refresh);
    QObject::connect(panel, &WGUI::changeColor, description, &ViewDescription::refresh);
}

} // namespace

MainWindow::MainWindow()
{
    setFixedSize(fixedSize);
    setWindowTitle(QCoreApplication::translate("MainWindow", "Гексаграмма"));
    // It cannot be resized, so no decoration offers to maximise it.
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);

    // The view draws straight into a native window of its own; the
    // container takes its place in the window and owns it.
    wgl = new wGL;
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        new SubsurfaceShow(wgl);
    QWidget* view = QWidget::createWindowContainer(wgl, this);
    view->setObjectName(QStringLiteral("view"));
    view->setFocusPolicy(Qt::NoFocus);
    view->setFixedSize(800, 800);

    // The panel keeps the size its form chose; anything wider than the
    // 200-pixel strip is cut off at the window's edge.
    auto* wgui = new WGUI(this);
    wgui->move(800, 0);

    // Direct connections: each change is drawn before the panel's signal
    // returns, so a slider drag redraws once for every value it reports.
    connect(wgui, &WGUI::changeDepth, wgl, &wGL::setMaxDepth);
    connect(wgui, &WGUI::changeFill, wgl, &wGL::setFill);
    connect(wgui, &WGUI::changeColoredDepth, wgl, &wGL::setColoredDepth);
    connect(wgui, &WGUI::changeColor, wgl, &wGL::setBaseColor);
    describeView(view, wgl, wgui);
    new ViewMenu(this, view, wgl);
    new ViewKeys(wgl, this);
    new WindowKeeper(this);
}
