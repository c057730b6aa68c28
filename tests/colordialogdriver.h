// colordialogdriver.h: answers the next modal colour dialog from the event
// loop it runs in, the way a person would.
#pragma once

#include <QApplication>
#include <QColor>
#include <QColorDialog>
#include <QTimer>

#include <functional>

// When the next colour dialog opens, reports the colour it opened at, then
// either picks `pick` and presses OK, or presses Cancel when `pick` is
// invalid.
inline void answerNextColorDialog(QColor pick, QColor* openedAt = nullptr)
{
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
