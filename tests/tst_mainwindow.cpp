// Tests of the program's window: its fixed geometry and its view.
#include "mainwindow.h"
#include "wgl.h"

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <memory>

class tst_MainWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void windowIsFixedAt1000By800();
    void viewFillsTheLeftSquare();
    void opensOnAWhiteOutlineTriangle();
    void aClickComposesOneFramePerButtonEvent_data();
    void aClickComposesOneFramePerButtonEvent();
    void closingTheWindowEndsTheProgram();

private:
    std::unique_ptr<QWidget> window;
};

void tst_MainWindow::init()
{
    window.reset(createMainWindow());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

void tst_MainWindow::windowIsFixedAt1000By800()
{
    QCOMPARE(window->size(), QSize(1000, 800));
    QCOMPARE(window->minimumSize(), QSize(1000, 800));
    QCOMPARE(window->maximumSize(), QSize(1000, 800));
    QVERIFY(window->windowTitle().isEmpty());

    window->resize(1200, 900);
    QCOMPARE(window->size(), QSize(1000, 800));
}

void tst_MainWindow::viewFillsTheLeftSquare()
{
    auto* view = window->findChild<wGL*>();
    QVERIFY(view);
    QCOMPARE(view->geometry(), QRect(0, 0, 800, 800));
    QCOMPARE(view->minimumSize(), QSize(800, 800));
    QCOMPARE(view->maximumSize(), QSize(800, 800));
}

void tst_MainWindow::opensOnAWhiteOutlineTriangle()
{
    auto* view = window->findChild<wGL*>();
    QVERIFY(view);
    const QImage image = view->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    // The base of the triangle runs along y = -0.2887, row 515; the centre
    // and the corners are black.
    QVERIFY(qGray(image.pixel(400, 515)) > 0 || qGray(image.pixel(400, 516)) > 0);
    QCOMPARE(image.pixel(400, 400), qRgb(0, 0, 0));
    QCOMPARE(image.pixel(10, 10), qRgb(0, 0, 0));
    QCOMPARE(image.pixel(790, 790), qRgb(0, 0, 0));
}

void tst_MainWindow::aClickComposesOneFramePerButtonEvent_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("withKeyboard");
    QTest::newRow("fill, mouse") << "cbFill" << false;
    QTest::newRow("colour by depth, mouse") << "cbChangeColor" << false;
    QTest::newRow("fill, space bar") << "cbFill" << true;
}

// Every frame composes the whole window, view included. The press shows the
// button down in one frame; the release shows the button's new state and the
// view's new figure together in the next.
void tst_MainWindow::aClickComposesOneFramePerButtonEvent()
{
    QFETCH(QString, box);
    QFETCH(bool, withKeyboard);
    auto* view = window->findChild<wGL*>();
    auto* checkBox = window->findChild<QCheckBox*>(box);
    QVERIFY(view && checkBox);
    QSignalSpy swapped(view, &QOpenGLWidget::frameSwapped);
    // Start-up may still be putting its last frame on screen.
    do {
        swapped.clear();
        QTest::qWait(200);
    } while (!swapped.isEmpty());

    if (withKeyboard)
        QTest::keyPress(checkBox, Qt::Key_Space);
    else
        QTest::mousePress(checkBox, Qt::LeftButton);
    QTest::qWait(100);
    QCOMPARE(swapped.count(), 1);

    swapped.clear();
    if (withKeyboard)
        QTest::keyRelease(checkBox, Qt::Key_Space);
    else
        QTest::mouseRelease(checkBox, Qt::LeftButton);
    QTest::qWait(100);
    QCOMPARE(swapped.count(), 1);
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
