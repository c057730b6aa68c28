// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// viewmenu.cpp: the view's context menu, and the window's shortcuts for it.
#include "viewmenu.h"

#include "aboutbox.h"
#include "picturecopier.h"
#include "picturesaver.h"
#include "wgl.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QWidget>

ViewMenu::ViewMenu(QWidget* window, QWidget* viewWidget, wGL* view)
    : QObject(window)
    , window(window)
    , viewWidget(viewWidget)
    , popup(new QMenu(window))
{
    popup->setObjectName(QStringLiteral("viewMenu"));
    popup->setTitle(tr("Изображение"));
    popup->setAccessibleName(popup->title());

    QAction* save = addWindowAction(tr("&Сохранить изображение…"), {QKeySequence::Save});
    connect(save, &QAction::triggered, new PictureSaver(window, view), &PictureSaver::save);
    QAction* copy = addWindowAction(tr("&Копировать изображение"), {QKeySequence::Copy});
    connect(copy, &QAction::triggered, new PictureCopier(window, view), &PictureCopier::copy);
    popup->addSeparator();
    QAction* about = addWindowAction(tr("О &программе"), {QKeySequence(Qt::Key_F1)});
    connect(about, &QAction::triggered, this, &ViewMenu::showAbout);
    QAction* aboutQt = addWindowAction(tr("О &Qt"), {});
    connect(aboutQt, &QAction::triggered, this, &ViewMenu::showAboutQt);
    popup->addSeparator();
    QAction* quit = addWindowAction(tr("В&ыход"), {QKeySequence::Quit});
    // As the window's close button does: the window may still refuse.
    connect(quit, &QAction::triggered, window, &QWidget::close);

    // The keyboard's ways to a context menu, which Qt itself sends only to
    // the widget with the focus: here always one of the panel's controls.
    auto* open = new QAction(this);
    open->setShortcuts({QKeySequence(Qt::Key_Menu), QKeySequence(Qt::SHIFT | Qt::Key_F10)});
    window->addAction(open);
    connect(open, &QAction::triggered, this, &ViewMenu::openAtView);

    view->installEventFilter(this);
}

// The action is the window's, so its shortcut works anywhere in it, and the
// menu shows it beside the text.
QAction* ViewMenu::addWindowAction(const QString& text, const QList<QKeySequence>& keys)
{
    auto* action = new QAction(text, this);
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    window->addAction(action);
    popup->addAction(action);
    return action;
}

void ViewMenu::openAt(QPoint globalPosition)
{
    popup->popup(globalPosition);
}

void ViewMenu::openAtView()
{
    openAt(viewWidget->mapToGlobal(viewWidget->rect().center()));
}

bool ViewMenu::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::RightButton) {
            openAt(press->globalPosition().toPoint());
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void ViewMenu::showAbout()
{
    (new AboutBox(window))->show();
}

void ViewMenu::showAboutQt()
{
    QMessageBox::aboutQt(window, tr("О Qt"));
}
