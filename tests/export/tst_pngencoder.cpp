// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// The PNG encoder on pictures made here: whatever the strips, their order
// and the picture's content, Qt and ImageMagick decode the very pixels that
// went in, and pngcheck finds the file valid; rows that do not fit the
// picture are refused with a reason.
#include "pngencoder.h"

#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTest>

#include <vector>

namespace {

enum class Content { Noise, Figure, FilterTie };

// A row, on black, where the Sub and Paeth filters cost as much by the end of
// their first block of bytes (512 after the first pixel) as the raw row does
// in all: their trials stop there, unfinished, and must lose the tie.
void makeFilterTie(QByteArray& rgb, qsizetype rowBytes)
{
    rgb.fill('\0');
    for (qsizetype row = 0; row < rgb.size(); row += 2 * rowBytes)
        for (const qsizetype i : {0, 1, 2, 515, 516, 517})
            rgb[row + i] = 10;
}

// Packed RGB rows, top down. Noise defeats every filter and the window's
// matches; the figure-like content has long runs and edges, where each of
// the five filters wins somewhere.
QByteArray makePicture(int width, int height, Content content)
{
    QByteArray rgb(qsizetype(width) * height * PngEncoder::bytesPerPixel, Qt::Uninitialized);
    if (content == Content::FilterTie) {
        makeFilterTie(rgb, qsizetype(width) * PngEncoder::bytesPerPixel);
        return rgb;
    }
    QRandomGenerator noise(20260);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            char* pixel = rgb.data() + (qsizetype(y) * width + x) * PngEncoder::bytesPerPixel;
            if (content == Content::Noise) {
                for (int c = 0; c < PngEncoder::bytesPerPixel; ++c)
                    pixel[c] = static_cast<char>(noise.bounded(256));
                continue;
            }
            const bool inside = x > y / 2 && x < width - y / 3;
            pixel[0] = static_cast<char>(inside ? 200 : 0);
            pixel[1] = static_cast<char>(inside ? (x + y) % 256 : 0);
            pixel[2] = static_cast<char>((x * 7 / (y + 1)) % 256);
        }
    return rgb;
}

// Strips of the given sizes, again and again, until the picture is given.
bool encodeInStrips(PngEncoder& encoder, const QByteArray& rgb, int height, const std::vector<int>& sizes,
    PngEncoder::RowOrder order)
{
    const qsizetype rowBytes = encoder.rowBytes();
    int top = 0;
    for (size_t i = 0; top < height; ++i) {
        const int rows = std::min(sizes[i % sizes.size()], height - top);
        QByteArray strip;
        for (int r = 0; r < rows; ++r) {
            const int row = order == PngEncoder::RowOrder::TopDown ? top + r : top + rows - 1 - r;
            strip.append(rgb.constData() + row * rowBytes, rowBytes);
        }
        if (!encoder.addRows(strip, order))
            return false;
        top += rows;
    }
    return true;
}

QByteArray qtPixels(const QByteArray& png)
{
    const QImage image = QImage::fromData(png, "png").convertToFormat(QImage::Format_RGB888);
    QByteArray rgb;
    for (int y = 0; y < image.height(); ++y)
        rgb.append(reinterpret_cast<const char*>(image.constScanLine(y)), qsizetype(image.width()) * 3);
    return rgb;
}

// What an outside tool makes of the file; a null array where it failed.
QByteArray runTool(const QString& tool, const QStringList& arguments, const QByteArray& input)
{
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForStarted())
        return {};
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0)
        return {};
    const QByteArray out = process.readAllStandardOutput();
    return out.isNull() ? QByteArray("") : out;
}

} // namespace

Q_DECLARE_METATYPE(PngEncoder::RowOrder)
Q_DECLARE_METATYPE(Content)

class tst_PngEncoder : public QObject
{
    Q_OBJECT

private slots:
    void decodesToThePixelsGiven_data();
    void decodesToThePixelsGiven();
    void refusesRowsThatDoNotFit_data();
    void refusesRowsThatDoNotFit();
};

void tst_PngEncoder::decodesToThePixelsGiven_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<std::vector<int>>("strips"); // empty: the encoder's own size
    QTest::addColumn<PngEncoder::RowOrder>("order");
    QTest::addColumn<Content>("content");

    using Order = PngEncoder::RowOrder;
    QTest::newRow("one pixel") << 1 << 1 << std::vector<int> {} << Order::TopDown << Content::Noise;
    QTest::newRow("one strip, the whole picture")
        << 64 << 48 << std::vector<int> {48} << Order::TopDown << Content::Figure;
    QTest::newRow("the encoder's strips, bottom up as OpenGL reads them")
        << 1500 << 1000 << std::vector<int> {} << Order::BottomUp << Content::Figure;
    QTest::newRow("strips of uneven sizes, bottom up")
        << 333 << 257 << std::vector<int> {1, 7, 3, 40} << Order::BottomUp << Content::Figure;
    // Each strip's dictionary then reaches back over many strips above it.
    QTest::newRow("one narrow row a strip")
        << 50 << 400 << std::vector<int> {1} << Order::TopDown << Content::Figure;
    QTest::newRow("noise in one-row strips")
        << 97 << 300 << std::vector<int> {1, 2} << Order::TopDown << Content::Noise;
    // A row longer than deflate's window: one row above makes the dictionary.
    QTest::newRow("rows wider than the window")
        << 12000 << 30 << std::vector<int> {4} << Order::BottomUp << Content::Figure;
    QTest::newRow("noise in the encoder's strips")
        << 1500 << 1000 << std::vector<int> {} << Order::TopDown << Content::Noise;
    QTest::newRow("a filter stopped early ties the best, and loses")
        << 400 << 6 << std::vector<int> {} << Order::TopDown << Content::FilterTie;
}

void tst_PngEncoder::decodesToThePixelsGiven()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(std::vector<int>, strips);
    QFETCH(PngEncoder::RowOrder, order);
    QFETCH(Content, content);

    const QByteArray rgb = makePicture(width, height, content);
    PngEncoder encoder(width, height);
    if (strips.empty())
        strips = {encoder.stripRows()};
    QVERIFY2(encodeInStrips(encoder, rgb, height, strips, order), qPrintable(encoder.errorString()));
    const QByteArray png = encoder.finish();
    QVERIFY2(!png.isEmpty(), qPrintable(encoder.errorString()));

    const QImage image = QImage::fromData(png, "png");
    QCOMPARE(image.size(), QSize(width, height));
    QVERIFY(qtPixels(png) == rgb);

    const QString pngcheck = QStandardPaths::findExecutable(QStringLiteral("pngcheck"));
    const QString convert = QStandardPaths::findExecutable(QStringLiteral("convert"));
    if (pngcheck.isEmpty() || convert.isEmpty())
        QSKIP("pngcheck or ImageMagick's convert is not installed");
    QVERIFY2(!runTool(pngcheck, {QStringLiteral("-q"), QStringLiteral("/dev/stdin")}, png).isNull(),
        "pngcheck finds the file broken");
    const QByteArray decoded = runTool(convert, {QStringLiteral("png:-"), QStringLiteral("rgb:-")}, png);
    QCOMPARE(decoded.size(), rgb.size());
    QVERIFY(decoded == rgb);
}

void tst_PngEncoder::refusesRowsThatDoNotFit_data()
{
    QTest::addColumn<std::vector<int>>("strips"); // rows; 0 for a strip of one byte
    QTest::addColumn<bool>("taken"); // whether the last strip is taken
    QTest::addColumn<QString>("named"); // what the error must name

    QTest::newRow("part of a row") << std::vector<int> {0} << false << "bytes";
    QTest::newRow("more rows than the picture") << std::vector<int> {6, 6} << false << "bytes";
    QTest::newRow("fewer rows than the picture") << std::vector<int> {6} << true << "6 of its 10 rows";
    QTest::newRow("no rows at all") << std::vector<int> {} << true << "0 of its 10 rows";
}

void tst_PngEncoder::refusesRowsThatDoNotFit()
{
    QFETCH(std::vector<int>, strips);
    QFETCH(bool, taken);
    QFETCH(QString, named);

    constexpr int width = 8, height = 10;
    PngEncoder encoder(width, height);
    bool last = true;
    for (int rows : strips) {
        const qsizetype bytes = rows == 0 ? 1 : rows * encoder.rowBytes();
        last = encoder.addRows(QByteArray(bytes, '\x7f'), PngEncoder::RowOrder::TopDown);
    }
    QCOMPARE(last, taken);
    QVERIFY(encoder.finish().isEmpty());
    QVERIFY2(encoder.errorString().contains(named), qPrintable(encoder.errorString()));
}

QTEST_GUILESS_MAIN(tst_PngEncoder)
#include "tst_pngencoder.moc"
