// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// The view on a screen with two device pixels to the point: it fills all of
// its 1600 x 1600 pixels with the figure, as exact as at one to one, and a
// copy of the picture has those pixels.
#include "figurecheck.h"
#include "mainwindow.h"
#include "viewcontainer.h"
#include "wgl.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTest>
#include <QWidget>

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <memory>

Q_DECLARE_METATYPE(FigureParameters)

namespace {

// Keeps each frame as drawn, read from the back buffer before the swap: at
// twice the size, the window is larger than the test's screen, whose server
// has no pixels for the part beyond its edge.
class ReadingView : public wGL
{
public:
    QImage lastFrame;

protected:
    void paintGL() override
    {
        wGL::paintGL();
        std::array<GLint, 4> viewport = {};
        glGetIntegerv(GL_VIEWPORT, viewport.data());
        QImage image(viewport[2], viewport[3], QImage::Format_RGBA8888);
        glReadPixels(0, 0, viewport[2], viewport[3], GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
        lastFrame = image.mirrored().convertToFormat(QImage::Format_RGB32);
    }
};

} // namespace

class tst_HiDpi : public QObject
{
    Q_OBJECT

public:
    static void initMain() { qputenv("QT_SCALE_FACTOR", "2"); }

private slots:
    void initTestCase();
    void wholeFrameAtTwiceTheSize_data();
    void wholeFrameAtTwiceTheSize();
    void aCopyHasTheDevicePixels_data();
    void aCopyHasTheDevicePixels();

private:
    std::unique_ptr<QWidget> window;
    ReadingView* view = nullptr;
    std::unique_ptr<FigureCheck> check;
    std::unique_ptr<FigureCheck> offscreenCheck;
};

void tst_HiDpi::initTestCase()
{
    check = std::make_unique<FigureCheck>(DriverColour::Target::Window);
    QVERIFY2(check->setupError().isEmpty(), qPrintable(check->setupError()));
    window = std::make_unique<QWidget>();
    window->setFixedSize(800, 800);
    view = embed<ReadingView>(window.get());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QTRY_VERIFY(!view->lastFrame.isNull());
    QCOMPARE(view->devicePixelRatio(), 2.0);
}

void tst_HiDpi::wholeFrameAtTwiceTheSize_data()
{
    QTest::addColumn<FigureParameters>("parameters");
    QTest::newRow("depth 1, outlined") << FigureParameters {1, false, false, Qt::white};
    QTest::newRow("depth 5, outlined, shaded") << FigureParameters {5, false, true, QColor(0xc0, 0x20, 0x20)};
    QTest::newRow("depth 7, filled, shaded") << FigureParameters {7, true, true, QColor(38, 75, 135)};
}

void tst_HiDpi::wholeFrameAtTwiceTheSize()
{
    QFETCH(FigureParameters, parameters);
    view->setParameters(parameters);
    QCOMPARE(view->lastFrame.size(), QSize(1600, 1600));
    const QString faults = check->faults(view->lastFrame, parameters);
    QVERIFY2(faults.isEmpty(), qPrintable(faults));
}

void tst_HiDpi::aCopyHasTheDevicePixels_data()
{
    wholeFrameAtTwiceTheSize_data();
}

// The program's window copies the figure at the screen's 1600 x 1600 device
// pixels, exact. It is drawn off screen, whose colours the driver may round
// otherwise than a window's.
void tst_HiDpi::aCopyHasTheDevicePixels()
{
    QFETCH(FigureParameters, parameters);
    if (!offscreenCheck) {
        offscreenCheck = std::make_unique<FigureCheck>(DriverColour::Target::FramebufferObject);
        QVERIFY2(offscreenCheck->setupError().isEmpty(), qPrintable(offscreenCheck->setupError()));
    }
    const auto program = std::make_unique<MainWindow>();
    program->show();
    QVERIFY(QTest::qWaitForWindowExposed(program.get()));
    program->view()->setParameters(parameters);
    const QList<QAction*> actions = program->actions();
    const auto copy = std::find_if(actions.begin(), actions.end(),
        [](const QAction* action) { return action->shortcut() == QKeySequence(QKeySequence::Copy); });
    QVERIFY2(copy != actions.end(), "the window has no action for Ctrl+C");
    (*copy)->trigger();

    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
    QVERIFY(copied);
    const QImage image
        = QImage::fromData(copied->data(QStringLiteral("image/png"))).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(image.size(), QSize(1600, 1600));
    const QString faults = offscreenCheck->faults(image, parameters);
    QVERIFY2(faults.isEmpty(), qPrintable(faults));
}

QTEST_MAIN(tst_HiDpi)
#include "tst_hidpi.moc"
