// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// Tests of the fractal view: what it draws, and that every change is on
// screen when the slot returns.
#include "figurecheck.h"
#include "figurepoints.h"
#include "quietwindow.h"
#include "screengrab.h"
#include "viewcontainer.h"
#include "wgl.h"

#include <QExposeEvent>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <cmath>
#include <memory>

using namespace figure;

Q_DECLARE_METATYPE(FigureParameters)

namespace {

// Counts the frames the view draws.
class CountingView : public wGL
{
public:
    using wGL::wGL;
    int paints = 0;
    int initializations = 0;

protected:
    void initializeGL() override
    {
        ++initializations;
        wGL::initializeGL();
    }
    void paintGL() override
    {
        ++paints;
        wGL::paintGL();
    }
};

} // namespace

class tst_View : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void outline_data();
    void outline();
    void fill_data();
    void fill();
    void shading_data();
    void shading();
    void shadingOffAgainGivesTheBaseColourEverywhere();
    void fillToggledWhileShadingKeepsTheLevelColours();
    void invalidColourDrawsBlackOnBlack();
    void depthZeroDrawsTheUprightTriangleOnly();

    void eachSlotDrawsExactlyOneFrame_data();
    void eachSlotDrawsExactlyOneFrame();
    void callsInARowAreNeverMerged();
    void theFrameIsOnScreenWhenTheSlotReturns();
    void parametersSetBeforeTheFirstPaintAreDrawn();
    void showingTheWindowDrawsOneFrame();
    void movingTheViewToAnotherWindowKeepsThePicture();
    void exposesAreMergedIntoOneFrame_data();
    void exposesAreMergedIntoOneFrame();

private:
    QImage grab() { return onScreen(view); }

    std::unique_ptr<QWidget> window;
    CountingView* view = nullptr;
    // Made when first needed: it measures the driver's colours.
    std::unique_ptr<FigureCheck> check;
};

void tst_View::initTestCase()
{
    window = std::make_unique<QWidget>();
    window->setFixedSize(1000, 800);
    view = embed<CountingView>(window.get());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QTRY_VERIFY(view->paints > 0);
}

void tst_View::init()
{
    view->setMaxDepth(1);
    view->setFill(false);
    view->setColoredDepth(false);
    view->setBaseColor(Qt::white);
}

// Points of the figure that are on an edge (lit) or away from every edge
// (dark) in outline mode.
void tst_View::outline_data()
{
    QTest::addColumn<int>("depth");
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<bool>("lit");

    const QPointF centre(0, 0), outside(-0.8, 0.8);
    const QPointF apex(0, 0.57735), baseMiddle(0, -0.288675), leftSide(-0.25, 0.144338);
    const QPointF downTip(0, -0.57735), upperRightTip(0.5, 0.288675);
    // The upward child star's turned triangle: its lower tip and top edge.
    const QPointF childLowerTip(0, d - 0.57735 / 3), childTopEdge(0, d + 0.288675 / 3);

    QTest::newRow("depth 1: apex") << 1 << apex << true;
    QTest::newRow("depth 1: base") << 1 << baseMiddle << true;
    QTest::newRow("depth 1: left side") << 1 << leftSide << true;
    QTest::newRow("depth 1: centre is dark") << 1 << centre << false;
    QTest::newRow("depth 1: outside is dark") << 1 << outside << false;
    QTest::newRow("depth 1: no downward point") << 1 << downTip << false;
    QTest::newRow("depth 2: downward point") << 2 << downTip << true;
    QTest::newRow("depth 2: upper right point") << 2 << upperRightTip << true;
    QTest::newRow("depth 2: centre is dark") << 2 << centre << false;
    QTest::newRow("depth 2: no child star") << 2 << childLowerTip << false;
    QTest::newRow("depth 3: child star's lower tip") << 3 << childLowerTip << true;
    QTest::newRow("depth 3: child star's top edge") << 3 << childTopEdge << true;
    QTest::newRow("depth 3: centre is dark") << 3 << centre << false;
    QTest::newRow("depth 3: outside is dark") << 3 << outside << false;
}

void tst_View::outline()
{
    QFETCH(int, depth);
    QFETCH(QPointF, point);
    QFETCH(bool, lit);

    view->setMaxDepth(depth);
    QCOMPARE(litNear(grab(), point), lit);
}

// Centroids of the six points of the hexagram, filled or not.
void tst_View::fill_data()
{
    QTest::addColumn<int>("depth");
    QTest::addColumn<double>("angle"); // clockwise from up, degrees
    QTest::addColumn<bool>("filled");

    for (int depth : {1, 2, 3}) {
        for (double angle : {0.0, 60.0, 120.0, 180.0, 240.0, 300.0}) {
            // Depth 1 has only the upright triangle: its points are up and at
            // 120 and 240 degrees.
            const bool filled = depth > 1 || int(angle) % 120 == 0;
            QTest::addRow("depth %d, point at %g degrees", depth, angle) << depth << angle << filled;
        }
    }
}

void tst_View::fill()
{
    QFETCH(int, depth);
    QFETCH(double, angle);
    QFETCH(bool, filled);

    view->setFill(true);
    view->setMaxDepth(depth);
    const double a = qDegreesToRadians(angle);
    const QImage image = grab();
    QCOMPARE(at(image, {d * std::sin(a), d * std::cos(a)}), filled ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    QCOMPARE(at(image, {0, 0}), qRgb(255, 255, 255));
    QCOMPARE(at(image, {-0.8, 0.8}), qRgb(0, 0, 0));
}

// The centre of a level-L star is covered last by that star's turned
// triangle, drawn in L / depth of the base colour. A spot on the tip of the
// deepest star is left to the level-0 triangle, in the full colour.
void tst_View::shading_data()
{
    QTest::addColumn<int>("depth");
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<int>("red");

    QTest::newRow("depth 1: level 0") << 1 << QPointF(0, 0) << 255;
    QTest::newRow("depth 2: level 0") << 2 << QPointF(0, upChain(1)) << 255;
    QTest::newRow("depth 2: level 1") << 2 << QPointF(0, 0) << 128;
    QTest::newRow("depth 4: level 0") << 4 << QPointF(0, upChain(3)) << 255;
    QTest::newRow("depth 4: level 1") << 4 << QPointF(0, upChain(0)) << 64;
    QTest::newRow("depth 4: level 2") << 4 << QPointF(0, upChain(1)) << 128;
    QTest::newRow("depth 4: level 3") << 4 << QPointF(0, upChain(2)) << 191;
    QTest::newRow("depth 7: level 1") << 7 << QPointF(0, upChain(0)) << 36;
    QTest::newRow("depth 7: level 2") << 7 << QPointF(0, upChain(1)) << 73;
    QTest::newRow("depth 7: level 3") << 7 << QPointF(0, upChain(2)) << 109;
}

void tst_View::shading()
{
    QFETCH(int, depth);
    QFETCH(QPointF, point);
    QFETCH(int, red);

    view->setBaseColor(QColor(255, 0, 0));
    view->setFill(true);
    view->setColoredDepth(true);
    view->setMaxDepth(depth);
    const QRgb pixel = at(grab(), point);
    QVERIFY2(std::abs(qRed(pixel) - red) <= 1, qPrintable(QString::number(qRed(pixel))));
    QCOMPARE(qGreen(pixel), 0);
    QCOMPARE(qBlue(pixel), 0);
}

void tst_View::shadingOffAgainGivesTheBaseColourEverywhere()
{
    const QColor base(40, 200, 120);
    view->setBaseColor(base);
    view->setFill(true);
    view->setMaxDepth(4);
    view->setColoredDepth(true);
    view->setColoredDepth(false);

    const QImage image = grab();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (p != qRgb(0, 0, 0) && p != base.rgb())
                QFAIL(qPrintable(QString("pixel (%1, %2) is %3").arg(x).arg(y).arg(QColor(p).name())));
        }
    QCOMPARE(at(image, {0, 0}), base.rgb());
}

void tst_View::fillToggledWhileShadingKeepsTheLevelColours()
{
    view->setBaseColor(QColor(255, 0, 0));
    view->setColoredDepth(true);
    view->setMaxDepth(4);
    view->setFill(true);
    view->setFill(false);
    const QImage outlined = grab();
    view->setFill(true);
    const QImage filled = grab();

    // Outlined, the centre is empty; filled, it is level 1's shade again.
    QCOMPARE(at(outlined, {0, 0}), qRgb(0, 0, 0));
    QVERIFY(std::abs(qRed(at(filled, {0, 0})) - 64) <= 1);
    QVERIFY(std::abs(qRed(at(filled, {0, upChain(2)})) - 191) <= 1);
}

void tst_View::invalidColourDrawsBlackOnBlack()
{
    view->setFill(true);
    view->setMaxDepth(3);
    view->setBaseColor(QColor());

    const QImage image = grab();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(0, 0, 0))
                QFAIL(qPrintable(QString("pixel (%1, %2) is lit").arg(x).arg(y)));
}

void tst_View::depthZeroDrawsTheUprightTriangleOnly()
{
    view->setFill(true);
    view->setColoredDepth(true);
    view->setMaxDepth(0);
    const QImage image = grab();
    QCOMPARE(at(image, {0, 0}), qRgb(255, 255, 255));
    QCOMPARE(at(image, {0, -d}), qRgb(0, 0, 0));
}

void tst_View::eachSlotDrawsExactlyOneFrame_data()
{
    QTest::addColumn<int>("slot");
    QTest::newRow("setMaxDepth") << 0;
    QTest::newRow("setFill") << 1;
    QTest::newRow("setBaseColor") << 2;
    QTest::newRow("setColoredDepth") << 3;
}

void tst_View::eachSlotDrawsExactlyOneFrame()
{
    QFETCH(int, slot);
    QSignalSpy swapped(view, &wGL::frameSwapped);
    const int paintsBefore = view->paints;

    // Same value as before: the view redraws anyway.
    switch (slot) {
    case 0:
        view->setMaxDepth(1);
        break;
    case 1:
        view->setFill(false);
        break;
    case 2:
        view->setBaseColor(Qt::white);
        break;
    case 3:
        view->setColoredDepth(false);
        break;
    }

    QCOMPARE(view->paints - paintsBefore, 1);
    QCOMPARE(swapped.count(), 1);
    // Nothing is left pending for later either.
    QVERIFY(staysSo([&] { return view->paints - paintsBefore == 1 && swapped.count() == 1; }));
}

void tst_View::callsInARowAreNeverMerged()
{
    QSignalSpy swapped(view, &wGL::frameSwapped);
    const int paintsBefore = view->paints;
    for (int i = 0; i < 20; ++i) {
        view->setMaxDepth(static_cast<unsigned char>(1 + i % 4));
        QCOMPARE(view->paints - paintsBefore, i + 1);
        QCOMPARE(swapped.count(), i + 1);
    }
}

// Reads the window from the X server, not from the view's own buffer.
void tst_View::theFrameIsOnScreenWhenTheSlotReturns()
{
    QScreen* screen = window->screen();
    const QPoint centre = toPixel({0, 0});
    const auto onScreen = [&] { return screen->grabWindow(window->winId()).toImage().pixel(centre); };

    for (int round = 0; round < 3; ++round) {
        view->setFill(true);
        QCOMPARE(onScreen(), qRgb(255, 255, 255));
        view->setBaseColor(QColor(0, 0, 255));
        QCOMPARE(onScreen(), qRgb(0, 0, 255));
        view->setFill(false);
        QCOMPARE(onScreen(), qRgb(0, 0, 0));
        view->setBaseColor(Qt::white);
    }
}

void tst_View::parametersSetBeforeTheFirstPaintAreDrawn()
{
    QWidget other;
    other.setFixedSize(800, 800);
    auto* fresh = embed<CountingView>(&other);
    fresh->setMaxDepth(2);
    fresh->setFill(true);
    fresh->setColoredDepth(true);
    fresh->setBaseColor(QColor(0, 255, 0));
    QCOMPARE(fresh->paints, 0);

    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    QTRY_COMPARE(fresh->paints, 1);
    const QImage image = onScreen(fresh);
    QCOMPARE(at(image, {0, -d}), qRgb(0, 128, 0));
    QCOMPARE(at(image, {0, d}), qRgb(0, 255, 0));
}

// The window system exposes the view when the window is mapped, and may do
// so more than once; only one frame is drawn.
void tst_View::showingTheWindowDrawsOneFrame()
{
    QWidget other;
    other.setFixedSize(1000, 800);
    auto* fresh = embed<CountingView>(&other);
    QSignalSpy swapped(fresh, &wGL::frameSwapped);

    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    QTRY_VERIFY(swapped.count() > 0);
    QVERIFY(staysSo([&] { return fresh->paints == 1; }, 200));
    QCOMPARE(fresh->initializations, 1);
}

// The view's native window goes along with its container; there it must go
// on drawing what was chosen, not fall back to the defaults.
void tst_View::movingTheViewToAnotherWindowKeepsThePicture()
{
    QWidget other;
    other.setFixedSize(800, 800);
    auto* moving = embed<CountingView>(&other);
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    QTRY_COMPARE(moving->paints, 1);

    moving->setMaxDepth(2);
    moving->setFill(true);
    moving->setBaseColor(QColor(255, 0, 255));

    QWidget second;
    second.setFixedSize(800, 800);
    auto* container = other.findChild<QWidget*>();
    container->setParent(&second);
    container->show();
    const int paintsBefore = moving->paints;
    second.show();
    QVERIFY(QTest::qWaitForWindowExposed(&second));
    QTRY_VERIFY(moving->paints > paintsBefore);

    const QImage image = onScreen(moving);
    QCOMPARE(at(image, {0, -d}), qRgb(255, 0, 255));
    QCOMPARE(at(image, {0, 0}), qRgb(255, 0, 255));
}

void tst_View::exposesAreMergedIntoOneFrame_data()
{
    QTest::addColumn<int>("exposes");
    QTest::addColumn<bool>("changeAfter");
    QTest::newRow("one expose") << 1 << false;
    QTest::newRow("three exposes in a row") << 3 << false;
    QTest::newRow("exposes, then a change before the loop turns") << 3 << true;
}

// However many exposes come in one turn of the event loop, they draw one
// frame when it next turns; a change drawn before then leaves none to draw.
void tst_View::exposesAreMergedIntoOneFrame()
{
    QFETCH(int, exposes);
    QFETCH(bool, changeAfter);
    view->setMaxDepth(3);
    // Windows of earlier cases, gone from over the view, may expose it still.
    QVERIFY(settles([&] { return view->paints; }));
    QSignalSpy swapped(view, &wGL::frameSwapped);

    for (int i = 0; i < exposes; ++i) {
        QExposeEvent expose(QRegion(0, 0, 800, 800));
        QCoreApplication::sendEvent(view, &expose);
    }
    QCOMPARE(swapped.count(), 0);
    if (changeAfter)
        view->setFill(true);
    QCoreApplication::processEvents();
    QCOMPARE(swapped.count(), 1);
    QVERIFY(staysSo([&] { return swapped.count() == 1; }));
    QVERIFY(litNear(grab(), {0, d - 0.57735 / 3}));
}

QTEST_MAIN(tst_View)
#include "tst_view.moc"
