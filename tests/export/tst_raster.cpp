// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// tst_raster.cpp: every PNG has the very pixels OpenGL draws for the view's
// calls, whatever the depth, the fill, the shading, the colour, the size and
// the background.
#include "exportpicture.h"
#include "figureparameters.h"
#include "glreference.h"
#include "pictureformat.h"
#include "pictureoptions.h"

#include <QImage>
#include <QImageReader>
#include <QTest>

#include <array>
#include <memory>

Q_DECLARE_METATYPE(FigureParameters)

class tst_Raster : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pngIsWhatOpenGLDraws_data();
    void pngIsWhatOpenGLDraws();

private:
    std::unique_ptr<GlReference> gl;
};

namespace {

// White; and two whose shaded levels fall on a half step of a byte (127 and
// 201 halved, at depths 2, 4 and 6), where the driver's own rounding shows.
const std::array<QColor, 3> colours = {QColor(Qt::white), QColor(127, 51, 3), QColor(201, 99, 255)};

void addRow(QSize size, const FigureParameters& figure, const QColor& background)
{
    const QString name = QStringLiteral("%1x%2, depth %3, %4%5, %6, on %7")
                             .arg(size.width())
                             .arg(size.height())
                             .arg(figure.depth)
                             .arg(figure.fill ? "filled" : "outlined")
                             .arg(figure.shaded ? " and shaded" : "")
                             .arg(figure.base.name())
                             .arg(background.alpha() == 0 ? "transparent" : "black");
    QTest::newRow(qPrintable(name)) << size << figure << background;
}

} // namespace

void tst_Raster::initTestCase()
{
    // An 8192-pixel picture decodes to 256 MiB, past Qt's usual limit.
    QImageReader::setAllocationLimit(0);
    gl = std::make_unique<GlReference>();
    if (!gl->setupError().isEmpty())
        QSKIP(qPrintable(QStringLiteral("no OpenGL to compare with: ") + gl->setupError()));
}

void tst_Raster::pngIsWhatOpenGLDraws_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<FigureParameters>("figure");
    QTest::addColumn<QColor>("background");

    const QColor black = Qt::black, transparent(0, 0, 0, 0);
    // The small sizes (an odd one beside each even one, where the square's
    // centre falls between pixels) at every depth, fill, shading, colour and
    // background.
    for (const int side : {16, 17, 333, 800, 801})
        for (int depth = 1; depth <= 7; ++depth)
            for (const bool fill : {false, true})
                for (const bool shaded : {false, true})
                    for (const QColor& colour : colours)
                        for (const QColor& background : {black, transparent})
                            addRow(QSize(side, side), {depth, fill, shaded, colour}, background);
    // The wide, the tall and 2048 at every depth, fill and shading, the
    // colours and backgrounds taken in turn.
    int turn = 0;
    for (const QSize size : {QSize(1920, 1080), QSize(1080, 1920), QSize(2048, 2048)})
        for (int depth = 1; depth <= 7; ++depth)
            for (const bool fill : {false, true})
                for (const bool shaded : {false, true}) {
                    addRow(size, {depth, fill, shaded, colours.at(static_cast<size_t>(turn % 3))},
                        turn % 2 ? transparent : black);
                    ++turn;
                }
    // The largest, a few: where a vertex's rounding reaches the sub-pixel
    // grid's last bit.
    addRow(QSize(4096, 4096), {7, false, true, colours[1]}, black);
    addRow(QSize(4096, 4096), {7, true, true, colours[2]}, transparent);
    addRow(QSize(8192, 8192), {7, false, true, colours[1]}, black);
    addRow(QSize(8192, 8192), {7, true, true, colours[0]}, transparent);
    addRow(QSize(8192, 8192), {5, false, false, colours[2]}, transparent);
}

// Decoded, the PNG equals the framebuffer OpenGL drew, every byte of every
// pixel, alpha too (opaque where the figure or an opaque background is).
void tst_Raster::pngIsWhatOpenGLDraws()
{
    QFETCH(QSize, size);
    QFETCH(FigureParameters, figure);
    QFETCH(QColor, background);

    PictureOptions options;
    options.width = size.width();
    options.height = size.height();
    options.background = background;
    QString error;
    const QByteArray png = pictureData(figure, options, *formatNamed("png"), &error);
    QVERIFY2(!png.isEmpty(), qPrintable(error));
    const QImage drawn = QImage::fromData(png, "png").convertToFormat(QImage::Format_RGBA8888);
    QCOMPARE(drawn.size(), size);

    const QImage reference = gl->picture(figure, size, background);
    QVERIFY2(!reference.isNull(), "OpenGL drew no picture");
    if (drawn == reference)
        return;
    qint64 differ = 0;
    QString first;
    for (int y = 0; y < size.height(); ++y) {
        const auto* ours = reinterpret_cast<const quint32*>(drawn.constScanLine(y));
        const auto* theirs = reinterpret_cast<const quint32*>(reference.constScanLine(y));
        for (int x = 0; x < size.width(); ++x)
            if (ours[x] != theirs[x] && differ++ < 5)
                first += QStringLiteral(" (%1, %2): %3 for %4")
                             .arg(x)
                             .arg(y)
                             .arg(QColor::fromRgba(drawn.pixel(x, y)).name(QColor::HexArgb))
                             .arg(QColor::fromRgba(reference.pixel(x, y)).name(QColor::HexArgb));
    }
    QFAIL(qPrintable(QStringLiteral("%1 pixels differ from OpenGL's, first%2").arg(differ).arg(first)));
}

QTEST_GUILESS_MAIN(tst_Raster)
#include "tst_raster.moc"
