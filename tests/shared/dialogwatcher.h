// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// dialogwatcher.h: notes the next modal dialog and closes it, from the event
// loop it runs in.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <functional>

// Looks for a modal dialog every 10 ms from when it is made. The first one
// it finds shown, it notes, hands to `answer` (which may fill it in and
// accept it), and rejects it if it is still open after that. A dialog run
// by exec() blocks the code that opened it, so only the event loop can
// reach it. Made before the input that opens the dialog.
class DialogWatcher : public QObject
{
public:
    explicit DialogWatcher(std::function<void(QDialog*)> answer = {})
        : answer(std::move(answer))
    {
        connect(&poll, &QTimer::timeout, this, &DialogWatcher::look);
        poll.start(10);
    }

    bool seen() const { return !className.isEmpty(); }

    // What the dialog was when it was found.
    QString className;
    QString title;
    const QWidget* parent = nullptr;
    Qt::WindowModality modality = Qt::NonModal;

private:
    void look()
    {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        poll.stop();
        className = QString::fromLatin1(dialog->metaObject()->className());
        title = dialog->windowTitle();
        parent = dialog->parentWidget();
        modality = dialog->windowModality();
        QPointer<QDialog> open(dialog);
        if (answer)
            answer(dialog);
        if (open && open->isVisible())
            open->reject();
    }

    std::function<void(QDialog*)> answer;
    QTimer poll;
};
