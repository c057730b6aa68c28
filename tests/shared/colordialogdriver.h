// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// colordialogdriver.h: answers the next modal colour dialog from the event
// loop it runs in, the way a person would.
#pragma once

#include <QApplication>
#include <QColor>
#include <QColorDialog>
#include <QEvent>
#include <QTimer>

// Where a dialog should open. Over the view, it leaves the view to be drawn
// again when it closes, unless a compositor keeps the view's picture.
enum class DialogPlace { AsQtPlacesIt, BesideTheWindow };

namespace colordialogdriver {

// Moves the colour dialog as it is shown, before it is mapped.
class Placer : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<QColorDialog*>(watched)) {
            static_cast<QWidget*>(watched)->move(1000, 0);
            deleteLater();
        }
        return false;
    }
};

} // namespace colordialogdriver

// When the next colour dialog opens, reports the colour it opened at, then
// either picks `pick` and presses OK, or presses Cancel when `pick` is
// invalid. The dialog opens beside the program's window (x 1000 and on) by
// default, so that it leaves no part of the view to draw again.
inline void answerNextColorDialog(
    QColor pick, QColor* openedAt = nullptr, DialogPlace place = DialogPlace::BesideTheWindow)
{
    // Only Qt's own dialog can be answered from here, whatever desktop the
    // test runs on; Qt reads this as it makes the dialog.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    if (place == DialogPlace::BesideTheWindow)
        qApp->installEventFilter(new colordialogdriver::Placer(qApp));
    auto* poll = new QTimer(qApp);
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, pick, openedAt] {
        auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        if (openedAt)
            *openedAt = dialog->currentColor();
        if (pick.isValid()) {
            dialog->setCurrentColor(pick);
            dialog->accept();
        } else {
            dialog->reject();
        }
    });
    poll->start();
}
