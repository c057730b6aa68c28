// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// The whole frame the view draws, pixel for pixel, against the picture the
// figure model gives, for every depth, both drawing modes, with and without
// shading, in a few colours.
#include "figurecheck.h"
#include "mainwindow.h"
#include "screengrab.h"
#include "wgl.h"

#include <QImage>
#include <QTest>
#include <QWidget>

#include <array>
#include <cmath>
#include <memory>

Q_DECLARE_METATYPE(FigureParameters)

class tst_Figure : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void modelHasEveryTriangle_data();
    void modelHasEveryTriangle();
    void wholeFrame_data();
    void wholeFrame();

private:
    std::unique_ptr<MainWindow> window;
    wGL* view = nullptr;
    std::unique_ptr<FigureCheck> check;
};

void tst_Figure::initTestCase()
{
    check = std::make_unique<FigureCheck>(DriverColour::Target::Window);
    QVERIFY2(check->setupError().isEmpty(), qPrintable(check->setupError()));
    // A full-intensity component comes back as itself from any sane driver:
    // this proves the measuring surface is read the right way round.
    for (int component = 0; component < 256; ++component)
        QCOMPARE(check->levelColours({1, false, false, QColor(component, 0, 255 - component)}).front(),
            qRgb(component, 0, 255 - component));

    window = std::make_unique<MainWindow>();
    view = window->view();
    QVERIFY(view);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

// Level L holds 6^(L - 1) triangles, each a third the size of the level
// before, and the first is the upright one.
void tst_Figure::modelHasEveryTriangle_data()
{
    QTest::addColumn<int>("depth");
    QTest::addColumn<int>("triangles");
    QTest::newRow("depth 1") << 1 << 1;
    QTest::newRow("depth 2") << 2 << 2;
    QTest::newRow("depth 3") << 3 << 8;
    QTest::newRow("depth 7") << 7 << 9332;
}

void tst_Figure::modelHasEveryTriangle()
{
    QFETCH(int, depth);
    QFETCH(int, triangles);
    const FigureModel model(depth);
    QCOMPARE(int(model.triangles().size()), triangles);
    QCOMPARE(model.triangles().front().corners[0], QPointF(0, 1 / std::sqrt(3.0)));
    for (const ModelTriangle& t : model.triangles()) {
        const double side
            = std::hypot(t.corners[1].x() - t.corners[0].x(), t.corners[1].y() - t.corners[0].y());
        QVERIFY(std::abs(side - std::pow(3.0, -std::max(0, t.level - 1))) < 1e-12);
    }
}

void tst_Figure::wholeFrame_data()
{
    QTest::addColumn<FigureParameters>("parameters");

    // White; a colour of the README's pictures; and one whose components
    // shade to values half-way between two bytes at depths 2, 4 and 6, where
    // a colour rounded once too often comes out one byte off.
    const std::array<QColor, 3> colours = {QColor(Qt::white), QColor(0xc0, 0x20, 0x20), QColor(38, 75, 135)};
    for (int depth = 1; depth <= 7; ++depth)
        for (bool fill : {false, true})
            for (bool shaded : {false, true})
                for (const QColor& colour : colours)
                    QTest::addRow("depth %d, %s, %s, %s", depth, fill ? "filled" : "outlined",
                        shaded ? "shaded" : "flat", qPrintable(colour.name()))
                        << FigureParameters {depth, fill, shaded, colour};
    // The first level of this one shades to black: its edges are drawn but
    // cannot be seen.
    for (bool fill : {false, true})
        QTest::addRow("depth 7, %s, shaded, level 1 black", fill ? "filled" : "outlined")
            << FigureParameters {7, fill, true, QColor(3, 3, 3)};
}

void tst_Figure::wholeFrame()
{
    QFETCH(FigureParameters, parameters);

    view->setParameters(parameters);
    const QImage frame = onScreen(view);
    QCOMPARE(frame.size(), QSize(800, 800));
    const QString faults = check->faults(frame, parameters);
    QVERIFY2(faults.isEmpty(), qPrintable(faults));
}

QTEST_MAIN(tst_Figure)
#include "tst_figure.moc"
