// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// heldmessages.cpp: holds Qt's messages back while a program starts, and
// hands them on once it has started.
#include "heldmessages.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include <unistd.h>

namespace {

// Qt's message handler is a plain function: it reaches the messages here.
HeldMessages* activeMessages = nullptr;
// Where Qt's messages go once start-up went well, and the program's name
// for the line that says the Wayland connection broke.
QtMessageHandler releasedHandler = nullptr;
QByteArray releasedProgram;
QByteArray releasedDisplay;
std::atomic_flag connectionLost = ATOMIC_FLAG_INIT;

} // namespace

HeldMessages::HeldMessages(std::function<void(const QString& fatalText)> onFatal)
    : onFatal(std::move(onFatal))
    , previousHandler(qInstallMessageHandler(&HeldMessages::hold))
{
    activeMessages = this;
}

HeldMessages::~HeldMessages()
{
    if (activeMessages == this) {
        activeMessages = nullptr;
        qInstallMessageHandler(previousHandler);
    }
}

QString HeldMessages::said() const
{
    QString text;
    for (const Held& m : held)
        text += m.text + QLatin1Char('\n');
    return text;
}

void HeldMessages::drop()
{
    held.clear();
}

void HeldMessages::release(const QString& program, const QString& xDisplay)
{
    if (activeMessages != this)
        return;
    activeMessages = nullptr;
    releasedHandler = previousHandler;
    releasedProgram = program.toLocal8Bit();
    releasedDisplay = xDisplay.toLocal8Bit();
    qInstallMessageHandler(&HeldMessages::watchConnection);
    for (const Held& m : held)
        qt_message_output(m.type, QMessageLogContext(nullptr, 0, nullptr, m.category.constData()), m.text);
    held.clear();
}

// A fatal message while the application object starts comes from a window
// system that cannot start; Qt aborts once the handler returns, so it must
// not return.
void HeldMessages::hold(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type != QtFatalMsg) {
        activeMessages->held.push_back({type, QByteArray(context.category), text});
        return;
    }
    activeMessages->onFatal(text);
    // Nothing more may run: the application object is half-built.
    std::_Exit(1);
}

// Qt's Wayland platform says "The Wayland connection broke. Did the Wayland
// compositor die?" or "The Wayland connection experienced a fatal error",
// then ends the program; its event thread and the main thread may both find
// the connection broken at once. Its X11 platform says "The X11 connection
// broke (error 1). Did the X11 server die?", then calls exit(), which would
// run the window's destructors against a connection that is gone. The first
// to get here says so; any other waits for the end.
void HeldMessages::watchConnection(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    const bool wayland = text.startsWith(QLatin1String("The Wayland connection "));
    if (!wayland && !text.startsWith(QLatin1String("The X11 connection broke"))) {
        if (releasedHandler)
            releasedHandler(type, context, text);
        else
            qt_message_output(type, context, text);
        return;
    }
    if (connectionLost.test_and_set()) {
        for (;;)
            pause();
    }
    if (wayland) {
        const QString why = text.contains(QLatin1String("broke"))
            ? QStringLiteral("the connection broke; did the compositor end?")
            : text.section(QLatin1String("error: "), 1);
        std::fprintf(
            stderr, "%s: lost the Wayland display: %s\n", releasedProgram.constData(), qPrintable(why));
    } else {
        std::fprintf(stderr, "%s: lost the connection to the X display %s\n", releasedProgram.constData(),
            releasedDisplay.isEmpty() ? qgetenv("DISPLAY").constData() : releasedDisplay.constData());
    }
    std::fflush(stderr);
    std::_Exit(1);
}
