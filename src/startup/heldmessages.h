// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// heldmessages.h: holds Qt's messages back while a program starts, and
// hands them on once it has started.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

// Qt's noise would drown the one line that says why a program cannot start,
// so its messages are held until start-up has gone well. Should Qt give up
// meanwhile with a fatal error (the window system cannot start), the
// messages held say why: `onFatal` hears the fatal text and may read them,
// then the program ends with status 1, as the application object is
// half-built and nothing more may run.
class HeldMessages
{
public:
    explicit HeldMessages(std::function<void(const QString& fatalText)> onFatal);
    ~HeldMessages();
    HeldMessages(const HeldMessages&) = delete;
    HeldMessages& operator=(const HeldMessages&) = delete;

    // The messages held so far, a line each.
    QString said() const;
    // Forgets the messages held.
    void drop();
    // Qt's messages go to its output again, those held first. From then
    // on, a Wayland connection that breaks is told once, in one line,
    // "<program>: lost the Wayland display: ...", and ends the program with
    // status 1: each of Qt's threads that finds it broken says so before the
    // first one ends the program. So is an X11 connection: "<program>: lost
    // the connection to the X display <xDisplay>".
    void release(const QString& program, const QString& xDisplay = {});

private:
    struct Held
    {
        QtMsgType type;
        QByteArray category;
        QString text;
    };

    static void hold(QtMsgType type, const QMessageLogContext& context, const QString& text);
    static void watchConnection(QtMsgType type, const QMessageLogContext& context, const QString& text);

    std::function<void(const QString& fatalText)> onFatal;
    QtMessageHandler previousHandler = nullptr;
    std::vector<Held> held;
};
