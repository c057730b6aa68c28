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

// Packed RGB or RGBA rows, top down, of `pixelBytes` bytes a pixel. Noise
// defeats every filter and the window's matches; the figure-like content has
// long runs and edges, where each of the five filters wins somewhere, and
// alpha 0 outside its figure.
QByteArray makePicture(int width, int height, Content content, int pixelBytes)
{
    QByteArray rgb(qsizetype(width) * height * pixelBytes, Qt::Uninitialized);
    if (content == Content::FilterTie) {
        makeFilterTie(rgb, qsizetype(width) * pixelBytes);
        return rgb;
    }
    QRandomGenerator noise(20260);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            char* pixel = rgb.data() + (qsizetype(y) * width + x) * pixelBytes;
            if (content == Content::Noise) {
                for (int c = 0; c < pixelBytes; ++c)
                    pixel[c] = static_cast<char>(noise.bounded(256));
                continue;
            }
            const bool inside = x > y / 2 && x < width - y / 3;
            pixel[0] = static_cast<char>(inside ? 200 : 0);
            pixel[1] = static_cast<char>(inside ? (x + y) % 256 : 0);
            pixel[2] = static_cast<char>((x * 7 / (y + 1)) % 256);
            if (pixelBytes == 4)
                pixel[3] = static_cast<char>(inside ? 255 : 0);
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

// As packed RGB, or RGBA (not premultiplied) where `pixelBytes` is 4.
QByteArray qtPixels(const QByteArray& png, int pixelBytes)
{
    const QImage image
        = QImage::fromData(png, "png")
              .convertToFormat(pixelBytes == 4 ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    QByteArray rgb;
    for (int y = 0; y < image.height(); ++y)
        rgb.append(
            reinterpret_cast<const char*>(image.constScanLine(y)), qsizetype(image.width()) * pixelBytes);
    return rgb;
}

// Tools people check pictures with; empty where one is missing.
QString toolNamed(const char* name)
{
    return QStandardPaths::findExecutable(QLatin1String(name));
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
Q_DECLARE_METATYPE(PngEncoder::Channels)
Q_DECLARE_METATYPE(Content)

class tst_PngEncoder : public QObject
{
    Q_OBJECT

private slots:
    void decodesToThePixelsGiven_data();
    void decodesToThePixelsGiven();
    void aSmallPictureIsOneStrip_data();
    void aSmallPictureIsOneStrip();
    void refusesRowsThatDoNotFit_data();
    void refusesRowsThatDoNotFit();
    void textChunksAreReadBack_data();
    void textChunksAreReadBack();
};

void tst_PngEncoder::decodesToThePixelsGiven_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<std::vector<int>>("strips"); // empty: the encoder's own size
    QTest::addColumn<PngEncoder::RowOrder>("order");
    QTest::addColumn<Content>("content");
    QTest::addColumn<PngEncoder::Channels>("channels");

    using Order = PngEncoder::RowOrder;
    const PngEncoder::Channels Rgb = PngEncoder::Channels::Rgb, Rgba = PngEncoder::Channels::Rgba;
    QTest::newRow("one pixel") << 1 << 1 << std::vector<int> {} << Order::TopDown << Content::Noise << Rgb;
    QTest::newRow("one strip, the whole picture")
        << 64 << 48 << std::vector<int> {48} << Order::TopDown << Content::Figure << Rgb;
    QTest::newRow("the encoder's strips, bottom up as OpenGL reads them")
        << 1500 << 1000 << std::vector<int> {} << Order::BottomUp << Content::Figure << Rgb;
    QTest::newRow("strips of uneven sizes, bottom up")
        << 333 << 257 << std::vector<int> {1, 7, 3, 40} << Order::BottomUp << Content::Figure << Rgb;
    // Each strip's dictionary then reaches back over many strips above it.
    QTest::newRow("one narrow row a strip")
        << 50 << 400 << std::vector<int> {1} << Order::TopDown << Content::Figure << Rgb;
    QTest::newRow("noise in one-row strips")
        << 97 << 300 << std::vector<int> {1, 2} << Order::TopDown << Content::Noise << Rgb;
    // A row longer than deflate's window: one row above makes the dictionary.
    QTest::newRow("rows wider than the window")
        << 12000 << 30 << std::vector<int> {4} << Order::BottomUp << Content::Figure << Rgb;
    QTest::newRow("noise in the encoder's strips")
        << 1500 << 1000 << std::vector<int> {} << Order::TopDown << Content::Noise << Rgb;
    QTest::newRow("a filter stopped early ties the best, and loses")
        << 400 << 6 << std::vector<int> {} << Order::TopDown << Content::FilterTie << Rgb;
    // With alpha the filters look four bytes back, not three.
    QTest::newRow("RGBA: one pixel") << 1 << 1 << std::vector<int> {} << Order::TopDown << Content::Noise
                                     << Rgba;
    QTest::newRow("RGBA noise in the encoder's strips")
        << 1500 << 1000 << std::vector<int> {} << Order::TopDown << Content::Noise << Rgba;
    QTest::newRow("RGBA figure in strips of uneven sizes, bottom up")
        << 333 << 257 << std::vector<int> {1, 7, 3, 40} << Order::BottomUp << Content::Figure << Rgba;
    QTest::newRow("RGBA rows wider than the window")
        << 9000 << 30 << std::vector<int> {4} << Order::BottomUp << Content::Figure << Rgba;
}

void tst_PngEncoder::decodesToThePixelsGiven()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(std::vector<int>, strips);
    QFETCH(PngEncoder::RowOrder, order);
    QFETCH(Content, content);
    QFETCH(PngEncoder::Channels, channels);

    PngEncoder encoder(width, height, channels);
    const int pixelBytes = encoder.bytesPerPixel();
    const QByteArray rgb = makePicture(width, height, content, pixelBytes);
    if (strips.empty())
        strips = {encoder.stripRows()};
    QVERIFY2(encodeInStrips(encoder, rgb, height, strips, order), qPrintable(encoder.errorString()));
    const QByteArray png = encoder.finish();
    QVERIFY2(!png.isEmpty(), qPrintable(encoder.errorString()));

    const QImage image = QImage::fromData(png, "png");
    QCOMPARE(image.size(), QSize(width, height));
    QCOMPARE(image.hasAlphaChannel(), channels == PngEncoder::Channels::Rgba);
    QVERIFY(qtPixels(png, pixelBytes) == rgb);

    const QString pngcheck = toolNamed("pngcheck");
    const QString convert = toolNamed("convert");
    if (pngcheck.isEmpty() || convert.isEmpty())
        QSKIP("pngcheck or ImageMagick's convert is not installed");
    QVERIFY2(!runTool(pngcheck, {QStringLiteral("-q"), QStringLiteral("/dev/stdin")}, png).isNull(),
        "pngcheck finds the file broken");
    const QByteArray decoded = runTool(convert,
        {QStringLiteral("png:-"), pixelBytes == 4 ? QStringLiteral("rgba:-") : QStringLiteral("rgb:-")}, png);
    QCOMPARE(decoded.size(), rgb.size());
    QVERIFY(decoded == rgb);
}

void tst_PngEncoder::aSmallPictureIsOneStrip_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<PngEncoder::Channels>("channels");
    QTest::addColumn<int>("rows"); // of a strip

    // Up to 512 KiB of raw rows the picture is one strip; past it, strips of
    // about 256 KiB share the threads.
    QTest::newRow("RGBA, exactly 512 KiB") << 512 << 256 << PngEncoder::Channels::Rgba << 256;
    QTest::newRow("RGBA, a row past 512 KiB") << 512 << 257 << PngEncoder::Channels::Rgba << 128;
    QTest::newRow("RGB, a row short of 512 KiB") << 1024 << 170 << PngEncoder::Channels::Rgb << 170;
    QTest::newRow("RGB, a row past 512 KiB") << 1024 << 171 << PngEncoder::Channels::Rgb << 85;
    QTest::newRow("a wide picture, 8 rows of 32 KiB a strip")
        << 8192 << 1024 << PngEncoder::Channels::Rgba << 8;
}

void tst_PngEncoder::aSmallPictureIsOneStrip()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(PngEncoder::Channels, channels);
    QFETCH(int, rows);
    const PngEncoder encoder(width, height, channels);
    QCOMPARE(encoder.stripRows(), rows);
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

// Text chunks, such as the picture's record, come before its data, where
// readers look for them; a keyword or text that a tEXt chunk cannot hold is
// refused, and the file stays valid without it.
void tst_PngEncoder::textChunksAreReadBack_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("taken");

    QTest::newRow("a title") << "Title"
                             << "Hexagram fractal, depth 6" << true;
    QTest::newRow("two lines") << "Description"
                               << "Depth 6.\nMade again with: hexagram-render --depth=6" << true;
    QTest::newRow("Latin-1 beyond ASCII") << "Comment" << QString::fromUtf8("déjà vu") << true;
    QTest::newRow("an empty text") << "Comment"
                                   << "" << true;
    QTest::newRow("the longest keyword") << QString(79, 'k') << "x" << true;
    QTest::newRow("a keyword too long") << QString(80, 'k') << "x" << false;
    QTest::newRow("an empty keyword") << ""
                                      << "x" << false;
    QTest::newRow("a keyword with a space before") << " Title"
                                                   << "x" << false;
    QTest::newRow("a keyword with two spaces") << "Two  words"
                                               << "x" << false;
    QTest::newRow("a keyword with a control character") << "Ti\ttle"
                                                        << "x" << false;
    QTest::newRow("a text beyond Latin-1") << "Title" << QString::fromUtf8("Гексаграмма") << false;
    QTest::newRow("a text with a zero in it") << "Title" << QString("a") + QChar(0) + "b" << false;
}

void tst_PngEncoder::textChunksAreReadBack()
{
    QFETCH(QString, keyword);
    QFETCH(QString, text);
    QFETCH(bool, taken);

    constexpr int width = 20, height = 10;
    PngEncoder encoder(width, height);
    QCOMPARE(encoder.addText(keyword, text), taken);
    QVERIFY(encoder.addText(QStringLiteral("Software"), QStringLiteral("hexagram")));
    const QByteArray rgb = makePicture(width, height, Content::Figure, encoder.bytesPerPixel());
    QVERIFY(encoder.addRows(rgb, PngEncoder::RowOrder::TopDown));
    const QByteArray png = encoder.finish();
    QVERIFY2(!png.isEmpty(), qPrintable(encoder.errorString()));
    QVERIFY(png.indexOf("tEXt") < png.indexOf("IDAT"));

    QImage image;
    QVERIFY(image.loadFromData(png, "png"));
    QCOMPARE(image.text(QStringLiteral("Software")), QStringLiteral("hexagram"));
    if (taken)
        QCOMPARE(image.text(keyword), text);
    else
        QCOMPARE(image.textKeys(), QStringList {"Software"});
    QVERIFY(qtPixels(png, 3) == rgb);

    const QString pngcheck = toolNamed("pngcheck");
    if (pngcheck.isEmpty())
        QSKIP("pngcheck is not installed");
    const QByteArray checked = runTool(pngcheck, {QStringLiteral("-t"), QStringLiteral("/dev/stdin")}, png);
    QVERIFY2(!checked.isNull(), "pngcheck finds the file broken");
    if (taken && !text.isEmpty() && text.front().unicode() < 128)
        QVERIFY2(checked.contains(text.section('\n', 0, 0).toLatin1()), checked.constData());
}

QTEST_GUILESS_MAIN(tst_PngEncoder)
#include "tst_pngencoder.moc"
