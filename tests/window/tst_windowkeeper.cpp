// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// Tests of the window's close and its activation while a dialog is open, and of a maximise
// request, in the program's own process: each is asked of the window as
// Qt's platform does it for the window system. Qt 6.4's Wayland client
// answers a compositor's close with QWindow::close(), which no modal dialog
// blocks, and Qt's own title bar asks for the maximised state with
// QWindow::setWindowStates().
#include "dialogwatcher.h"
#include "mainwindow.h"
#include "quietwindow.h"
#include "wgui.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <memory>

class tst_WindowKeeper : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void closeWaitsForTheOpenDialog_data();
    void closeWaitsForTheOpenDialog();
    void aDialogTakesTheKeyboardBack_data();
    void aDialogTakesTheKeyboardBack();
    void maximiseRequestIsTakenBack();

private:
    void open(const QString& dialog);

    std::unique_ptr<MainWindow> window;
};

void tst_WindowKeeper::initTestCase()
{
    // Only Qt's own file dialog can be seen from here, on any desktop.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
}

void tst_WindowKeeper::init()
{
    window = std::make_unique<MainWindow>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

void tst_WindowKeeper::cleanup()
{
    window.reset();
}

// Opens the dialog as the menu, the shortcut or the panel does.
void tst_WindowKeeper::open(const QString& dialog)
{
    if (dialog == QLatin1String("colour")) {
        window->findChild<WGUI*>()->pbColor->click();
        return;
    }
    const QList<QAction*> actions = window->actions();
    for (QAction* action : actions) {
        const bool wanted = dialog == QLatin1String("about")
            ? action->shortcuts().contains(QKeySequence(Qt::Key_F1))
            : dialog == QLatin1String("save") ? action->shortcuts().contains(QKeySequence::Save)
                                              : action->text() == QStringLiteral("О &Qt");
        if (wanted) {
            action->trigger();
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("the window has no action for the %1 dialog").arg(dialog)));
}

void tst_WindowKeeper::closeWaitsForTheOpenDialog_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("className");

    QTest::newRow("About box") << "about"
                               << "AboutBox";
    QTest::newRow("About Qt") << "aboutQt"
                              << "QMessageBox";
    QTest::newRow("colour dialog") << "colour"
                                   << "QColorDialog";
    QTest::newRow("file dialog") << "save"
                                 << "QFileDialog";
}

// The close leaves the window and the dialog open, the dialog in front; the
// same close, once the dialog is closed, closes the window.
void tst_WindowKeeper::closeWaitsForTheOpenDialog()
{
    QFETCH(QString, dialog);
    QFETCH(QString, className);

    bool closed = true;
    bool dialogShown = false;
    DialogWatcher watcher([&](QDialog* open) {
        closed = window->windowHandle()->close();
        dialogShown = open->isVisible() && QApplication::activeModalWidget() == open;
    });
    open(dialog);
    QTRY_VERIFY_WITH_TIMEOUT(watcher.seen(), 10000);
    QCOMPARE(watcher.className, className);
    QVERIFY2(!closed, "the window closed under the open dialog");
    QVERIFY(window->isVisible());
    QVERIFY(dialogShown);

    QTRY_VERIFY(!QApplication::activeModalWidget());
    QVERIFY(window->windowHandle()->close());
    QVERIFY(!window->isVisible());
}

void tst_WindowKeeper::aDialogTakesTheKeyboardBack_data()
{
    closeWaitsForTheOpenDialog_data();
}

// The window activated under the open dialog, as a click on it does under
// some compositors, gives the keyboard back to the dialog, where Qt
// would drop every key.
void tst_WindowKeeper::aDialogTakesTheKeyboardBack()
{
    QFETCH(QString, dialog);
    QFETCH(QString, className);

    bool elsewhere = false, dialogBack = false;
    DialogWatcher watcher([&](QDialog* open) {
        // The keyboard first in a window of the dialog's own, which the
        // dialog does not block, so that it is seen to come back.
        QWidget other(open, Qt::Window);
        other.show();
        other.activateWindow();
        elsewhere = QTest::qWaitFor([&] { return QApplication::activeWindow() == &other; }, 5000);
        // The activation Qt's Wayland platform hands on when the compositor
        // activates the clicked window; Qt on X11 gives the focus of a
        // blocked window to its dialog itself.
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(window.get(), &activate);
        dialogBack = QTest::qWaitFor([&] { return QApplication::activeWindow() == open; }, 5000);
    });
    open(dialog);
    QTRY_VERIFY_WITH_TIMEOUT(watcher.seen(), 10000);
    QCOMPARE(watcher.className, className);
    QVERIFY2(elsewhere, "the keyboard did not go to another window");
    QVERIFY2(dialogBack, "the dialog did not take the keyboard back");
}

// Qt's own title bar asks for the maximised state at once: the window is
// back to normal before the window system answers, at its place and size.
void tst_WindowKeeper::maximiseRequestIsTakenBack()
{
    QWindow* handle = window->windowHandle();
    const QRect before = window->geometry();
    handle->setWindowStates(Qt::WindowMaximized);
    QCOMPARE(handle->windowStates() & Qt::WindowMaximized, Qt::WindowStates());
    QVERIFY(staysSo(
        [&] { return !(window->windowState() & Qt::WindowMaximized) && window->geometry() == before; }, 500));
    QCOMPARE(window->size(), QSize(1000, 800));
}

QTEST_MAIN(tst_WindowKeeper)
#include "tst_windowkeeper.moc"
