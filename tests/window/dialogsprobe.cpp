// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// dialogsprobe.cpp: the program's window, which opens its menu and each of
// its dialogs in turn by its own actions, closes each, and ends: for the
// Wayland test, whose headless compositor takes no input. It prints each
// step's name to stdout as it takes it.
#include "mainwindow.h"
#include "translations.h"
#include "wgui.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

QAction* actionFor(const QWidget& window, const QKeySequence& keys)
{
    const QList<QAction*> actions = window.actions();
    for (QAction* action : actions) {
        if (action->shortcuts().contains(keys))
            return action;
    }
    return nullptr;
}

// Whatever of the program's is open over the window.
void closeWhatIsOpen()
{
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
        dialog->reject();
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    installToolkitTranslation(app);
    const std::unique_ptr<QWidget> owner(createMainWindow());
    QWidget* window = owner.get();
    const auto press = [window](const QKeySequence& keys) {
        return [window, keys] {
            if (QAction* action = actionFor(*window, keys))
                action->trigger();
        };
    };
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"menu", press(QKeySequence(Qt::Key_Menu))},
        {"about", press(QKeySequence(Qt::Key_F1))},
        {"colour", [window] { window->findChild<WGUI*>()->pbColor->click(); }},
        {"save", press(QKeySequence(QKeySequence::Save))},
        {"end", [] { QCoreApplication::quit(); }},
    };

    // A dialog runs in a loop of its own, and Qt fires no timer again while
    // its last timeout is being handled: each step runs from an event of its
    // own, so that the timer goes on and closes what the step opened.
    size_t next = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, window, [&] {
        closeWhatIsOpen();
        if (next == steps.size())
            return;
        const auto& [name, step] = steps[next++];
        std::printf("%s\n", name);
        std::fflush(stdout);
        QMetaObject::invokeMethod(window, step, Qt::QueuedConnection);
    });
    window->show();
    timer.start(700);
    return QApplication::exec();
}
