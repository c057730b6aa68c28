// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// Tests of the view's menu with real input on the X server: a right click
// on the view, the Menu key and Shift+F10 open it, each item and each
// shortcut does its work from the panel's focus, and opening the menu draws
// no frame of the figure and leaves the keyboard with the panel.
#include "dialogwatcher.h"
#include "figurepoints.h"
#include "framecounter.h"
#include "mainwindow.h"
#include "quietwindow.h"
#include "realinput.h"
#include "screengrab.h"
#include "wgl.h"
#include "wgui.h"

#include <QAction>
#include <QClipboard>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QSlider>
#include <QTest>

#include <array>
#include <memory>

namespace {

QStringList at(QPoint global)
{
    return {QString::number(global.x()), QString::number(global.y())};
}

} // namespace

class tst_ViewMenu : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensAtTheView_data();
    void opensAtTheView();
    void eachItemDoesItsWork_data();
    void eachItemDoesItsWork();

private:
    QMenu* openMenu() const { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }
    QAction* item(const QString& name) const;
    void rightClickOnTheView(QPoint inView);
    void verifyDone(const QString& work, const DialogWatcher& dialog);

    std::unique_ptr<MainWindow> window;
    wGL* view = nullptr;
    WGUI* panel = nullptr;
    QMenu* menu = nullptr;
};

void tst_ViewMenu::init()
{
    window = std::make_unique<MainWindow>();
    view = window->view();
    panel = window->findChild<WGUI*>();
    menu = window->findChild<QMenu*>(QStringLiteral("viewMenu"));
    QVERIFY(view && panel && menu);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    panel->slider1->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(figure::litNear(onScreen(view), {0, -0.288675}));
}

void tst_ViewMenu::cleanup()
{
    if (QMenu* open = openMenu())
        open->close();
    window.reset();
}

QAction* tst_ViewMenu::item(const QString& name) const
{
    const QList<QAction*> actions = menu->actions();
    for (QAction* action : actions) {
        if (action->text().remove(QLatin1Char('&')) == name)
            return action;
    }
    return nullptr;
}

void tst_ViewMenu::rightClickOnTheView(QPoint inView)
{
    // Without --sync, which waits for ever where the pointer is there already;
    // the server takes the move and the click in order all the same.
    REAL_INPUT(QStringList {"mousemove"} + at(view->mapToGlobal(inView)) + QStringList {"click", "3"});
}

void tst_ViewMenu::opensAtTheView_data()
{
    QTest::addColumn<QString>("keys"); // empty: a right click
    QTest::newRow("right click on the view") << "";
    QTest::newRow("Menu key") << "Menu";
    QTest::newRow("Shift+F10") << "shift+F10";
}

void tst_ViewMenu::opensAtTheView()
{
    QFETCH(QString, keys);
    const QImage before = onScreen(view);
    FrameCounter counter(view);
    // Windows of earlier cases, gone from over this one, may expose it still.
    QVERIFY(settles([&] { return counter.frames; }));
    counter.frames = 0;

    const QPoint clicked(200, 300);
    if (keys.isEmpty())
        rightClickOnTheView(clicked);
    else
        REAL_INPUT({"key", keys});
    QTRY_COMPARE(openMenu(), menu);
    if (keys.isEmpty())
        QCOMPARE(menu->pos(), view->mapToGlobal(clicked));
    else
        QVERIFY2(QRect(view->mapToGlobal(QPoint(0, 0)), view->size()).contains(menu->geometry()),
            "the menu is not over the view");
    QVERIFY(staysSo([&] { return counter.frames == 0; }, 300));

    REAL_INPUT({"key", "Escape"});
    QTRY_VERIFY(!menu->isVisible());
    QCOMPARE(QApplication::focusWidget(), panel->slider1);
    // The part of the view the menu uncovers is drawn again, once, as it was.
    QVERIFY(settles([&] { return counter.frames; }, 200));
    QCOMPARE(counter.frames, 1);
    QCOMPARE(onScreen(view), before);

    // The keys still work the slider.
    REAL_INPUT({"key", "Up"});
    QTRY_COMPARE(view->depth(), 2);
}

void tst_ViewMenu::eachItemDoesItsWork_data()
{
    QTest::addColumn<QString>("name"); // the item in the menu
    QTest::addColumn<QString>("keys"); // empty: the item clicked in the menu
    QTest::addColumn<QString>("work");

    struct Item
    {
        const char* name;
        const char* keys;
        const char* work;
    };
    const std::array<Item, 5> items = {{
        {"Сохранить изображение…", "ctrl+s", "save"},
        {"Копировать изображение", "ctrl+c", "copy"},
        {"О программе", "F1", "about"},
        {"О Qt", "", "about Qt"},
        {"Выход", "ctrl+q", "quit"},
    }};
    for (const Item& each : items) {
        QTest::addRow("%s, clicked in the menu", each.name) << each.name << "" << each.work;
        if (*each.keys)
            QTest::addRow("%s, %s from the panel", each.name, each.keys)
                << each.name << each.keys << each.work;
    }
}

void tst_ViewMenu::eachItemDoesItsWork()
{
    QFETCH(QString, name);
    QFETCH(QString, keys);
    QFETCH(QString, work);

    QAction* action = item(name);
    QVERIFY2(action, "no such item in the menu");
    // Only Qt's own file dialog can be seen from here, on any desktop.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QGuiApplication::clipboard()->clear();
    DialogWatcher dialog;
    if (keys.isEmpty()) {
        rightClickOnTheView({300, 300});
        QTRY_COMPARE(openMenu(), menu);
        REAL_INPUT(QStringList {"mousemove"} + at(menu->mapToGlobal(menu->actionGeometry(action).center()))
            + QStringList {"click", "1"});
    } else {
        REAL_INPUT({"key", keys});
    }
    verifyDone(work, dialog);
}

void tst_ViewMenu::verifyDone(const QString& work, const DialogWatcher& dialog)
{
    if (work == QLatin1String("quit")) {
        QTRY_VERIFY(!window->isVisible());
        return;
    }
    if (work == QLatin1String("copy")) {
        QTRY_VERIFY(!QGuiApplication::clipboard()->image().isNull());
        QVERIFY(QGuiApplication::clipboard()->mimeData()->hasFormat(QStringLiteral("image/svg+xml")));
        QVERIFY(!dialog.seen());
        return;
    }
    QTRY_VERIFY(dialog.seen());
    QCOMPARE(dialog.parent, window.get());
    // Each of the program's dialogs: a window-modal one loses the keyboard
    // to a click on the window under several window managers.
    QCOMPARE(dialog.modality, Qt::ApplicationModal);
    if (work == QLatin1String("save")) {
        QCOMPARE(dialog.className, QStringLiteral("QFileDialog"));
        QCOMPARE(dialog.title, QStringLiteral("Сохранить изображение"));
    } else if (work == QLatin1String("about")) {
        QCOMPARE(dialog.className, QStringLiteral("AboutBox"));
        QCOMPARE(dialog.title, QStringLiteral("О программе"));
    } else {
        QCOMPARE(dialog.className, QStringLiteral("QMessageBox"));
        QCOMPARE(dialog.title, QStringLiteral("О Qt"));
    }
    QVERIFY(window->isVisible());
}

QTEST_MAIN(tst_ViewMenu)
#include "tst_viewmenu.moc"
