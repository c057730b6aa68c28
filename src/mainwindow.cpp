// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// mainwindow.cpp: builds the program's one window, and runs the program.
#include "mainwindow.h"

#include "startupcheck.h"
#include "translations.h"
#include "viewdescription.h"
#include "viewmenu.h"
#include "wgl.h"
#include "wgui.h"

#include <QApplication>
#include <QVariant>
#include <QWidget>

#include <memory>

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
    wmain->setFixedSize(1000, 800);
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

    return wmain;
}

wGL* findView(const QWidget& window)
{
    const auto* container = window.findChild<QWidget*>(QStringLiteral("view"), Qt::FindDirectChildrenOnly);
    return container ? qobject_cast<wGL*>(container->property(viewProperty).value<QObject*>()) : nullptr;
}

int runProgram(int argc, char** argv, const std::function<void(QWidget& window)>& beforeShow)
{
    // A desktop shell ties the window to its launcher and icon by the desktop
    // entry's id: on Wayland the window's app id is this name. On X11 the
    // entry's StartupWMClass names the window class, which Qt takes from the
    // application name: set here, it does not follow the name the program
    // was started by.
    QCoreApplication::setApplicationName(QStringLiteral("hexagram"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.hexagram.Hexagram"));

    // Made first, so that it hears Qt's own start-up errors.
    StartupCheck check("hexagram");
    if (!check.canLookForWayland(argc, argv))
        return 1;
    QApplication app(argc, argv);
    installToolkitTranslation(app);

    // The window lives for the whole run; closing it, the last window, ends
    // the event loop. Declared after the application, it goes before it.
    std::unique_ptr<QWidget> wmain(createMainWindow());
    // The view's own context, made before the window is shown, so that a
    // failure shows no window; the view would make it for its first frame.
    if (!check.showsWindows() || !check.canDraw(findView(*wmain)->context()))
        return 1;
    check.release();
    if (beforeShow)
        beforeShow(*wmain);
    wmain->show();
    return QApplication::exec();
}
