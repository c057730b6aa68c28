// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// mainwindow.cpp: builds the program's one window.
#include "mainwindow.h"

#include "viewdescription.h"
#include "viewkeys.h"
#include "viewmenu.h"
#include "wgl.h"
#include "wgui.h"
#include "windowkeeper.h"

#include <QCoreApplication>
#include <QVariant>
#include <QWidget>

namespace {

const char* const viewProperty = "hexagramView";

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

QWidget* createMainWindow()
{
    auto* wmain = new QWidget;
    wmain->setFixedSize(mainWindowSize);
    wmain->setWindowTitle(QCoreApplication::translate("MainWindow", "Гексаграмма"));
    // It cannot be resized, so no decoration offers to maximise it.
    wmain->setWindowFlag(Qt::WindowMaximizeButtonHint, false);

    // The view draws straight into a native window of its own; the
    // container takes its place in the window and owns it.
    auto* wgl = new wGL;
    QWidget* view = QWidget::createWindowContainer(wgl, wmain);
    view->setObjectName(QStringLiteral("view"));
    view->setProperty(viewProperty, QVariant::fromValue<QObject*>(wgl));
    view->setFocusPolicy(Qt::NoFocus);
    view->setFixedSize(800, 800);

    // The panel keeps the size its form chose; anything wider than the
    // 200-pixel strip is cut off at the window's edge.
    auto* wgui = new WGUI(wmain);
    wgui->move(800, 0);

    // Direct connections: each change is drawn before the panel's signal
    // returns, so a slider drag redraws once for every value it reports.
    QObject::connect(wgui, &WGUI::changeDepth, wgl, &wGL::setMaxDepth);
    QObject::connect(wgui, &WGUI::changeFill, wgl, &wGL::setFill);
    QObject::connect(wgui, &WGUI::changeColoredDepth, wgl, &wGL::setColoredDepth);
    QObject::connect(wgui, &WGUI::changeColor, wgl, &wGL::setBaseColor);
    describeView(view, wgl, wgui);
    new ViewMenu(wmain, view, wgl);
    new ViewKeys(wgl, wmain);
    new WindowKeeper(wmain);

    return wmain;
}

wGL* findView(const QWidget& window)
{
    const auto* container = window.findChild<QWidget*>(QStringLiteral("view"), Qt::FindDirectChildrenOnly);
    return container ? qobject_cast<wGL*>(container->property(viewProperty).value<QObject*>()) : nullptr;
}
