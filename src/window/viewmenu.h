// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// viewmenu.h: the view's context menu, and the window's shortcuts for it.
#pragma once

#include <QObject>
#include <QPoint>

class QAction;
class QKeySequence;
class QMenu;
class QWidget;
class wGL;

// The menu of the picture: save it, copy it, the About boxes, quit. A right
// click on the view opens it where the pointer is; the Menu key and
// Shift+F10 open it over the view. Its actions belong to the window, so each
// shortcut works wherever the keyboard focus is in it. Owned by the window.
class ViewMenu : public QObject
{
    Q_OBJECT

public:
    // `window` is the top-level window, `viewWidget` the widget that shows
    // the view in it, `view` the view's own native window inside that.
    ViewMenu(QWidget* window, QWidget* viewWidget, wGL* view);

    QMenu* menu() const { return popup; }

public slots:
    // Opens the menu with its corner at `globalPosition`.
    void openAt(QPoint globalPosition);
    // Opens the menu at the view's centre, as the keyboard does.
    void openAtView();

protected:
    // A right press on the view opens the menu. The view is a native window
    // of its own, so its mouse events never reach the widget around it.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* addWindowAction(const QString& text, const QList<QKeySequence>& keys);
    void showAbout();
    void showAboutQt();

    QWidget* window = nullptr;
    QWidget* viewWidget = nullptr;
    QMenu* popup = nullptr;
};
