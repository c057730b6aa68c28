// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// Tests of the program's window: its fixed geometry and its view.
#include "mainwindow.h"
#include "quietwindow.h"
#include "screengrab.h"
#include "wgl.h"

#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <memory>

#include <xcb/xcb.h>

namespace {

// Runs what is already posted before the view takes the expose that comes
// once its window is on screen, as a slow turn of a busy machine's event
// loop does: a frame queued for an earlier expose is then drawn first.
class PostedFirst : public QObject
{
public:
    PostedFirst(QWindow* view, const QWindow* top)
        : QObject(view)
        , top(top)
    {
        view->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && top->isExposed())
            QCoreApplication::sendPostedEvents();
        return false;
    }

private:
    const QWindow* top = nullptr;
};

// Maps or unmaps a top-level window from outside the program, as a window
// manager minimises and restores it: the windows inside it stay mapped.
void setMapped(const QWidget& window, bool mapped)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return;
    const auto id = static_cast<xcb_window_t>(window.winId());
    if (mapped)
        xcb_map_window(x11->connection(), id);
    else
        xcb_unmap_window(x11->connection(), id);
    xcb_flush(x11->connection());
}

bool showsFilledCentre(const wGL* view)
{
    return onScreen(view).pixel(400, 400) == qRgb(255, 255, 255);
}

} // namespace

class tst_MainWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void windowIsFixedAt1000By800();
    void viewFillsTheLeftSquare();
    void opensOnAWhiteOutlineTriangle();
    void showingTheWindowDrawsOneFrame_data();
    void showingTheWindowDrawsOneFrame();
    void aChangeWhileMinimisedIsDrawnOnceOnRestore();
    void aClickDrawsOneFigureFrame_data();
    void aClickDrawsOneFigureFrame();
    void closingTheWindowEndsTheProgram();

private:
    std::unique_ptr<MainWindow> window;
};

void tst_MainWindow::init()
{
    window = std::make_unique<MainWindow>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

void tst_MainWindow::windowIsFixedAt1000By800()
{
    QCOMPARE(window->size(), QSize(1000, 800));
    QCOMPARE(window->windowTitle(), QStringLiteral("Гексаграмма"));

    for (const QSize& asked : {QSize(1200, 900), QSize(400, 300)}) {
        window->resize(asked);
        QCOMPARE(window->size(), QSize(1000, 800));
    }
}

void tst_MainWindow::viewFillsTheLeftSquare()
{
    auto* container = window->findChild<QWidget*>("view");
    wGL* view = window->view();
    QVERIFY(container && view);
    QCOMPARE(container->geometry(), QRect(0, 0, 800, 800));
    // The view's own window covers its container exactly.
    QCOMPARE(view->geometry(), QRect(0, 0, 800, 800));
    QCOMPARE(view->mapToGlobal(QPoint(0, 0)), window->mapToGlobal(QPoint(0, 0)));
}

void tst_MainWindow::opensOnAWhiteOutlineTriangle()
{
    wGL* view = window->view();
    QVERIFY(view);
    QTRY_VERIFY(qGray(onScreen(view).pixel(400, 515)) > 0 || qGray(onScreen(view).pixel(400, 516)) > 0);
    const QImage image = onScreen(view);
    // The base of the triangle runs along y = -0.2887, row 515; the centre
    // and the corners are black.
    QVERIFY(qGray(image.pixel(400, 515)) > 0 || qGray(image.pixel(400, 516)) > 0);
    QCOMPARE(image.pixel(400, 400), qRgb(0, 0, 0));
    QCOMPARE(image.pixel(10, 10), qRgb(0, 0, 0));
    QCOMPARE(image.pixel(790, 790), qRgb(0, 0, 0));
}

void tst_MainWindow::showingTheWindowDrawsOneFrame_data()
{
    QTest::addColumn<bool>("slowLoop");
    QTest::newRow("as the event loop turns") << false;
    QTest::newRow("a queued frame runs before the last expose") << true;
}

// The view's own window is mapped before the window that holds it is on
// screen, and is exposed again once it is: only the frame that can be seen
// is drawn, whenever the event loop gets to it.
void tst_MainWindow::showingTheWindowDrawsOneFrame()
{
    QFETCH(bool, slowLoop);
    window.reset();
    auto other = std::make_unique<MainWindow>();
    wGL* view = other->view();
    QVERIFY(view);
    other->winId();
    if (slowLoop)
        new PostedFirst(view, other->windowHandle());
    QSignalSpy swapped(view, &wGL::frameSwapped);
    other->show();
    QTRY_COMPARE(swapped.count(), 1);
    QVERIFY(staysSo([&] { return swapped.count() == 1; }, 300));
    QVERIFY(qGray(onScreen(view).pixel(400, 515)) > 0 || qGray(onScreen(view).pixel(400, 516)) > 0);
}

// While the window is minimised, the view's own window is still mapped
// inside it: a change then draws nothing, for no one would see it, and the
// window's return draws the figure as it then stands, once.
void tst_MainWindow::aChangeWhileMinimisedIsDrawnOnceOnRestore()
{
    if (!qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
        QSKIP("minimising from outside needs an X11 display");
    wGL* view = window->view();
    QVERIFY(view);
    QTRY_VERIFY(qGray(onScreen(view).pixel(400, 515)) > 0 || qGray(onScreen(view).pixel(400, 516)) > 0);
    QSignalSpy swapped(view, &wGL::frameSwapped);

    setMapped(*window, false);
    QTRY_VERIFY(!window->windowHandle()->isExposed());
    QVERIFY2(view->isExposed(), "the view's own window should still count as exposed");
    view->setFill(true);
    QVERIFY(staysSo([&] { return swapped.isEmpty(); }));

    setMapped(*window, true);
    QTRY_COMPARE(swapped.count(), 1);
    QVERIFY(staysSo([&] { return swapped.count() == 1; }, 300));
    QVERIFY(showsFilledCentre(view));
}

void tst_MainWindow::aClickDrawsOneFigureFrame_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("withKeyboard");
    QTest::newRow("fill, mouse") << "cbFill" << false;
    QTest::newRow("colour by depth, mouse") << "cbChangeColor" << false;
    QTest::newRow("fill, space bar") << "cbFill" << true;
}

// The button's pressed look is the panel's own repaint: the figure is drawn
// once, for the change the release brings.
void tst_MainWindow::aClickDrawsOneFigureFrame()
{
    QFETCH(QString, box);
    QFETCH(bool, withKeyboard);
    wGL* view = window->view();
    auto* checkBox = window->findChild<QCheckBox*>(box);
    QVERIFY(view && checkBox);
    // The first frame, drawn once the window was exposed.
    QTRY_VERIFY(qGray(onScreen(view).pixel(400, 515)) > 0 || qGray(onScreen(view).pixel(400, 516)) > 0);
    QSignalSpy swapped(view, &wGL::frameSwapped);
    // Windows of earlier cases, gone from over this one, may expose it still.
    QVERIFY(settles([&] { return int(swapped.count()); }));
    swapped.clear();

    if (withKeyboard)
        QTest::keyPress(checkBox, Qt::Key_Space);
    else
        QTest::mousePress(checkBox, Qt::LeftButton);
    QVERIFY(staysSo([&] { return swapped.isEmpty(); }));

    if (withKeyboard)
        QTest::keyRelease(checkBox, Qt::Key_Space);
    else
        QTest::mouseRelease(checkBox, Qt::LeftButton);
    QCOMPARE(swapped.count(), 1);
    QVERIFY(staysSo([&] { return swapped.count() == 1; }));
    QVERIFY(checkBox->isChecked());
}

void tst_MainWindow::closingTheWindowEndsTheProgram()
{
    QTimer::singleShot(0, window.get(), &QWidget::close);
    // Should the loop not end, this ends it with a code the test rejects.
    QTimer::singleShot(10000, qApp, [] { QCoreApplication::exit(99); });
    QCOMPARE(QApplication::exec(), 0);
}

QTEST_MAIN(tst_MainWindow)
#include "tst_mainwindow.moc"
