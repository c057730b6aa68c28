// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// slotdriver.cpp: preloaded (LD_PRELOAD) into a probe, of this build or of
// another, it calls the view's slots as the panel's signals do, on commands
// read from the probe's standard input, one a line: "depth N", "fill 0|1",
// "shade 0|1". The view is the first window with a slot setMaxDepth(uchar),
// found by name, so that another build's program needs nothing of this one.
// Every process the benchmark drives this way carries the same driver.
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMetaObject>
#include <QSocketNotifier>
#include <QTimer>
#include <QWindow>

#include <array>

#include <unistd.h>

namespace {

QObject* findView()
{
    for (QWindow* window : QGuiApplication::allWindows()) {
        if (window->metaObject()->indexOfSlot("setMaxDepth(uchar)") >= 0)
            return window;
    }
    return nullptr;
}

void run(const QByteArray& line)
{
    const QList<QByteArray> words = line.trimmed().split(' ');
    QObject* view = findView();
    if (words.size() != 2 || !view)
        return;
    const int value = words[1].toInt();
    if (words[0] == "depth")
        QMetaObject::invokeMethod(
            view, "setMaxDepth", Q_ARG(unsigned char, static_cast<unsigned char>(value)));
    else if (words[0] == "fill")
        QMetaObject::invokeMethod(view, "setFill", Q_ARG(bool, value != 0));
    else if (words[0] == "shade")
        QMetaObject::invokeMethod(view, "setColoredDepth", Q_ARG(bool, value != 0));
}

void listen()
{
    auto* notifier = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [notifier] {
        static QByteArray pending;
        std::array<char, 256> buffer {};
        const ssize_t got = ::read(STDIN_FILENO, buffer.data(), buffer.size());
        if (got <= 0) {
            notifier->setEnabled(false);
            return;
        }
        pending.append(buffer.data(), got);
        for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
            run(pending.left(end));
            pending.remove(0, end + 1);
        }
    });
}

// Once the event loop runs: the application object is still being made
// when this is called.
void start()
{
    QTimer::singleShot(0, qApp, listen);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(start)
