// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// dialogsprobe.cpp: the program's window, which opens its menu and each of
// its dialogs (windowdialogs.h) in turn by its own actions, closes each,
// and ends: for the Wayland test, whose headless compositor takes no input.
// It prints each step's name to stdout as it takes it. A copy fails only
// where compression is made to (HEXAGRAM_FAILING_CALL=deflate).
#include "mainwindow.h"
#include "translations.h"
#include "wgui.h"
#include "windowdialogs.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <map>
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

// Whatever of the program's is open over the window, a dialog over another
// one too.
void closeWhatIsOpen()
{
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    for (int i = 0; i < 2; ++i) {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    }
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    installToolkitTranslation(app);
    const auto owner = std::make_unique<MainWindow>();
    QWidget* window = owner.get();
    const auto press = [window](const QKeySequence& keys) {
        return [window, keys] {
            if (QAction* action = actionFor(*window, keys))
                action->trigger();
        };
    };
    // A save goes to a folder of the probe's own, removed before the size
    // is taken where the save is to fail.
    QTemporaryDir folder;
    const auto answerFiles = [&folder] {
        if (auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            files->selectFile(folder.filePath(QStringLiteral("star.png")));
            static_cast<QDialog*>(files)->accept(); // protected in QFileDialog, public in QDialog
        }
    };
    const auto answerOptions = [&folder] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* options = qobject_cast<QDialog*>(modal);
            options && options->objectName() == QLatin1String("pictureOptionsDialog")) {
            folder.remove();
            options->accept();
        }
    };
    const auto pickBackground = [] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* button
            = modal ? modal->findChild<QPushButton*>(QStringLiteral("backgroundColorButton")) : nullptr)
            button->click();
    };
    const auto aboutQt = [window] {
        const QList<QAction*> actions = window->actions();
        for (QAction* action : actions) {
            if (action->text().contains(QLatin1String("Qt")))
                action->trigger();
        }
    };
    // Each dialog's stages: the first opens what leads to it, each next
    // answers what the one before opened.
    const std::map<QString, std::vector<std::function<void()>>> opens = {
        {QStringLiteral("about"), {press(QKeySequence(Qt::Key_F1))}},
        {QStringLiteral("about Qt"), {aboutQt}},
        {QStringLiteral("colour"), {[window] { window->findChild<WGUI*>()->pbColor->click(); }}},
        {QStringLiteral("save"), {press(QKeySequence(QKeySequence::Save))}},
        {QStringLiteral("picture options"), {press(QKeySequence(QKeySequence::Save)), answerFiles}},
        {QStringLiteral("save failed"),
            {press(QKeySequence(QKeySequence::Save)), answerFiles, answerOptions}},
        {QStringLiteral("copy failed"), {press(QKeySequence(QKeySequence::Copy))}},
        {QStringLiteral("background colour"),
            {press(QKeySequence(QKeySequence::Save)), answerFiles, pickBackground}},
    };
    std::vector<std::pair<QString, std::vector<std::function<void()>>>> steps
        = {{QStringLiteral("menu"), {press(QKeySequence(Qt::Key_Menu))}}};
    for (const WindowDialog& dialog : windowDialogs()) {
        const auto found = opens.find(dialog.name);
        if (found == opens.end()) {
            std::fprintf(stderr, "dialogsprobe: cannot open the dialog '%s'\n", qPrintable(dialog.name));
            return 1;
        }
        steps.emplace_back(*found);
    }
    steps.push_back({QStringLiteral("end"), {[] { QCoreApplication::quit(); }}});

    // A dialog runs in a loop of its own, and Qt fires no timer again while
    // its last timeout is being handled: each stage runs from an event of
    // its own, so that the timer goes on and answers or closes what the
    // stage opened.
    size_t next = 0;
    size_t stage = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, window, [&] {
        if (next > 0 && stage < steps[next - 1].second.size()) {
            QMetaObject::invokeMethod(window, steps[next - 1].second[stage++], Qt::QueuedConnection);
            return;
        }
        closeWhatIsOpen();
        if (next == steps.size())
            return;
        const auto& [name, stages] = steps[next++];
        std::printf("%s\n", qPrintable(name));
        std::fflush(stdout);
        stage = 1;
        QMetaObject::invokeMethod(window, stages.front(), Qt::QueuedConnection);
    });
    window->show();
    timer.start(700);
    return QApplication::exec();
}
