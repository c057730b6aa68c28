// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// End-to-end tests: the whole window on screen, driven through its real
// controls with real input, checked on the pixels a person would see.
#include "colordialogdriver.h"
#include "figurepoints.h"
#include "framecounter.h"
#include "mainwindow.h"
#include "quietwindow.h"
#include "realinput.h"
#include "sliderdriver.h"
#include "wgl.h"
#include "wgui.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace figure;

namespace {

bool near(QRgb pixel, QColor expected, int tolerance = 1)
{
    return std::abs(qRed(pixel) - expected.red()) <= tolerance
        && std::abs(qGreen(pixel) - expected.green()) <= tolerance
        && std::abs(qBlue(pixel) - expected.blue()) <= tolerance;
}

QString describe(QRgb pixel)
{
    return QColor(pixel).name();
}

} // namespace

class tst_Program : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void walkThroughEveryControl();
    void eachActionDrawsExactlyOneFrame_data();
    void eachActionDrawsExactlyOneFrame();
    void dragRedrawsEachValueBeforeTheNext();
    void shadingOffAfterOnGivesThePlainColourEverywhere();
    void fillToggledWhileShadingKeepsTheLevelColours();
    void panelStandsAtTheViewsRightEdge();
    void panelTextsFitTheStrip();
    void tabRunsThroughThePanelTopToBottom();
    void aClickOnTheViewLeavesTheKeysWithThePanel();
    void aDialogClosingOverTheViewRedrawsItOnce();

private:
    // The window as the X server shows it, and the view's square of it.
    QImage screen() const
    {
        return window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    }
    QImage picture() const { return screen().copy(0, 0, 800, 800); }

    void click(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton); }
    void chooseColour(QColor pick)
    {
        answerNextColorDialog(pick);
        QTest::mouseClick(panel->pbColor, Qt::LeftButton);
    }

    std::unique_ptr<MainWindow> window;
    wGL* view = nullptr;
    WGUI* panel = nullptr;
};

void tst_Program::init()
{
    window = std::make_unique<MainWindow>();
    view = window->view();
    panel = window->findChild<WGUI*>();
    QVERIFY(view && panel);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QTRY_VERIFY(litNear(picture(), {0, -0.288675}));
}

void tst_Program::cleanup()
{
    window.reset();
}

void tst_Program::walkThroughEveryControl()
{
    // The start: a white outline triangle on black.
    QImage image = picture();
    QVERIFY(litNear(image, {0, -0.288675}));
    QCOMPARE(at(image, {0, 0}), qRgb(0, 0, 0));
    QVERIFY(!litNear(image, {0, -tip}));

    // Depth 5, outlined: the hexagram and its small stars, hollow.
    dragHandleTo(panel->slider1, 5);
    QCOMPARE(panel->slider1->value(), 5);
    image = picture();
    QVERIFY(litNear(image, {0, -tip}));
    QVERIFY(litNear(image, {0, d - tip / 3}));
    QCOMPARE(at(image, {0, 0}), qRgb(0, 0, 0));

    // Filled.
    click(panel->cbFill);
    image = picture();
    QCOMPARE(at(image, {0, 0}), qRgb(255, 255, 255));
    QCOMPARE(at(image, {0, -d}), qRgb(255, 255, 255));

    // Shaded: level 1 (the centre) in 1/5, level 2 in 2/5 of white.
    click(panel->cbChangeColor);
    image = picture();
    QVERIFY2(near(at(image, {0, 0}), QColor(51, 51, 51)), qPrintable(describe(at(image, {0, 0}))));
    QVERIFY2(near(at(image, {0, upChain(1)}), QColor(102, 102, 102)),
        qPrintable(describe(at(image, {0, upChain(1)}))));

    // A colour from the dialog.
    chooseColour(QColor(192, 32, 32));
    image = picture();
    QVERIFY2(near(at(image, {0, 0}), QColor(38, 6, 6)), qPrintable(describe(at(image, {0, 0}))));
    QVERIFY2(near(at(image, {0, upChain(2)}), QColor(115, 19, 19)),
        qPrintable(describe(at(image, {0, upChain(2)}))));

    // Cancel leaves the picture exactly as it was.
    const QImage beforeCancel = picture();
    chooseColour(QColor());
    QCOMPARE(picture(), beforeCancel);

    // One key step down: depth 4, level 1 in a quarter of the colour.
    panel->slider1->setFocus();
    QTest::keyClick(panel->slider1, Qt::Key_Down);
    image = picture();
    QVERIFY2(near(at(image, {0, 0}), QColor(48, 8, 8)), qPrintable(describe(at(image, {0, 0}))));

    // Shading off: the plain colour again.
    click(panel->cbChangeColor);
    image = picture();
    QCOMPARE(at(image, {0, 0}), qRgb(192, 32, 32));
    QCOMPARE(at(image, {0, upChain(2)}), qRgb(192, 32, 32));

    // Outlines again: the centre is hollow, the edges in the colour.
    click(panel->cbFill);
    image = picture();
    QCOMPARE(at(image, {0, 0}), qRgb(0, 0, 0));
    QVERIFY(litNear(image, {0, -tip}));
}

void tst_Program::eachActionDrawsExactlyOneFrame_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("fill box clicked") << "fill";
    QTest::newRow("shading box clicked") << "shade";
    QTest::newRow("Space on the fill box") << "fill-space";
    QTest::newRow("slider key") << "key";
    QTest::newRow("colour chosen") << "colour";
}

void tst_Program::eachActionDrawsExactlyOneFrame()
{
    QFETCH(QString, action);
    FrameCounter counter(view);

    if (action == "fill") {
        click(panel->cbFill);
    } else if (action == "shade") {
        click(panel->cbChangeColor);
    } else if (action == "fill-space") {
        panel->cbFill->setFocus();
        QTest::keyClick(panel->cbFill, Qt::Key_Space);
    } else if (action == "key") {
        QTest::keyClick(panel->slider1, Qt::Key_Up);
    } else {
        chooseColour(QColor(10, 200, 10));
    }
    QCOMPARE(counter.frames, 1);
    QVERIFY(staysSo([&] { return counter.frames == 1; }));
}

// Each value the drag reports is on screen before the next one is handled.
void tst_Program::dragRedrawsEachValueBeforeTheNext()
{
    FrameCounter counter(view);
    QSignalSpy swapped(view, &wGL::frameSwapped);
    QList<int> framesAtEachValue;
    // Connected after the view, so it runs once the view has drawn. Each
    // new frame must also have been put on screen by then.
    connect(panel, &WGUI::changeDepth, this, [&] {
        framesAtEachValue << counter.frames;
        QVERIFY(swapped.count() >= counter.frames);
        swapped.clear();
        counter.frames = 0;
    });

    dragHandleTo(panel->slider1, 7);
    QCOMPARE(framesAtEachValue, QList<int>({1, 1, 1, 1, 1, 1}));
    QVERIFY(litNear(picture(), {0, -tip}));
}

void tst_Program::shadingOffAfterOnGivesThePlainColourEverywhere()
{
    chooseColour(QColor(30, 90, 210));
    click(panel->cbFill);
    dragHandleTo(panel->slider1, 4);
    click(panel->cbChangeColor);
    QVERIFY(!near(at(picture(), {0, 0}), QColor(30, 90, 210), 10));
    click(panel->cbChangeColor);

    const QImage image = picture();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (p != qRgb(0, 0, 0) && p != qRgb(30, 90, 210))
                QFAIL(qPrintable(QString("(%1, %2) is %3").arg(x).arg(y).arg(describe(p))));
        }
}

void tst_Program::fillToggledWhileShadingKeepsTheLevelColours()
{
    chooseColour(QColor(255, 0, 0));
    dragHandleTo(panel->slider1, 4);
    click(panel->cbChangeColor);
    click(panel->cbFill);
    const QImage filled = picture();
    click(panel->cbFill);
    QCOMPARE(at(picture(), {0, 0}), qRgb(0, 0, 0));
    click(panel->cbFill);

    QCOMPARE(picture(), filled);
    QVERIFY(near(at(filled, {0, 0}), QColor(64, 0, 0)));
    QVERIFY(near(at(filled, {0, upChain(1)}), QColor(128, 0, 0)));
    QVERIFY(near(at(filled, {0, upChain(2)}), QColor(191, 0, 0)));
}

void tst_Program::panelStandsAtTheViewsRightEdge()
{
    QCOMPARE(panel->pos(), QPoint(800, 0));
    QCOMPARE(panel->objectName(), QString("FMain"));
    QVERIFY(panel->width() >= 198 && panel->height() >= 430);

    // On screen: the view's black ends at x = 799, the panel's face begins
    // at x = 800.
    const QImage image = screen();
    const QRgb face = panel->palette().color(QPalette::Window).rgb();
    for (int y : {2, 400, 790}) {
        QCOMPARE(image.pixel(799, y), qRgb(0, 0, 0));
        QCOMPARE(image.pixel(800, y), face);
    }
}

// With the default font, no text runs past the window's right edge.
void tst_Program::panelTextsFitTheStrip()
{
    const QList<QWidget*> labelled = {panel->cbFill, panel->cbChangeColor, panel->textLabel1};
    for (QWidget* widget : labelled) {
        const int textRight = widget->mapTo(window.get(), QPoint(widget->sizeHint().width(), 0)).x();
        QVERIFY2(textRight <= window->width(),
            qPrintable(QString("%1 ends at x = %2").arg(widget->objectName()).arg(textRight)));
    }
}

// The view takes no place in the chain: from the first box, Tab reaches
// every control below it in turn and comes round to the first again.
void tst_Program::tabRunsThroughThePanelTopToBottom()
{
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    panel->cbFill->setFocus(Qt::TabFocusReason);
    QList<QWidget*> reached;
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached << QApplication::focusWidget();
    }
    QCOMPARE(reached, QList<QWidget*>({panel->cbChangeColor, panel->pbColor, panel->slider1, panel->cbFill}));
}

// A click on the figure must not take the keyboard from the panel: the next
// key still moves the slider.
void tst_Program::aClickOnTheViewLeavesTheKeysWithThePanel()
{
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    panel->slider1->setFocus(Qt::TabFocusReason);
    const QPoint centre = window->mapToGlobal(QPoint(400, 400));
    REAL_INPUT(
        {"mousemove", "--sync", QString::number(centre.x()), QString::number(centre.y()), "click", "1"});
    QVERIFY(staysSo([&] { return QApplication::focusWidget() == panel->slider1; }));

    REAL_INPUT({"key", "Up"});
    QTRY_COMPARE(panel->slider1->value(), 2);
    QCOMPARE(view->depth(), 2);
    QVERIFY(litNear(picture(), {0, -tip}));
}

// Without a compositor, the window system asks for the part of the view
// that a closing dialog uncovers: it is drawn again, once, exactly.
void tst_Program::aDialogClosingOverTheViewRedrawsItOnce()
{
    dragHandleTo(panel->slider1, 3);
    const QImage before = picture();
    FrameCounter counter(view);
    answerNextColorDialog(QColor(), nullptr, DialogPlace::AsQtPlacesIt);
    QTest::mouseClick(panel->pbColor, Qt::LeftButton);
    QVERIFY(settles([&] { return counter.frames; }, 200));
    QCOMPARE(counter.frames, 1);
    QCOMPARE(picture(), before);
}

QTEST_MAIN(tst_Program)
#include "tst_program.moc"
