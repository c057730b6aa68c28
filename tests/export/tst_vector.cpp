// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// hexagram-render's SVG and PDF pictures opened by the programs people view
// them with (rsvg-convert, pdftoppm) and compared with the figure model; what
// the files hold; and the CPU walk they are drawn from, against the model.
#include "figuremodel.h"
#include "figurewalk.h"
#include "rendertool.h"
#include "smoothcheck.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <vector>

Q_DECLARE_METATYPE(FigureParameters)

namespace {

// The program a person would open each format with, turned into a picture:
// rsvg-convert at the SVG's own size, pdftoppm at 72 dots per inch, one pixel
// for each point of the page, which the PDF is made with (onePointAPixel()).
QString viewer(const QString& format)
{
    return format == QLatin1String("svg") ? QStringLiteral("rsvg-convert") : QStringLiteral("pdftoppm");
}

// The options that make a PDF of one point a pixel: its page then holds the
// picture's pixels exactly, where at 96 dots per inch, its default, a page
// of an odd size is rounded to whole points.
QStringList onePointAPixel(const QString& file)
{
    return file.endsWith(QLatin1String(".pdf")) ? QStringList {"--dpi", "72"} : QStringList {};
}

QImage rasterise(const QString& file, const QString& format, QString* error)
{
    const QString png = file + QStringLiteral(".png");
    const QString program = QStandardPaths::findExecutable(viewer(format));
    const Run run = format == QLatin1String("svg")
        ? runProgram(program, {"-o", png, file})
        : runProgram(program, {"-r", "72", "-png", "-singlefile", file, file});
    if (run.status != 0)
        *error = viewer(format) + QStringLiteral(" failed: ") + QString::fromLocal8Bit(run.err);
    return QImage(png, "png");
}

// One row for each case in each vector format, named "<format>, <case>":
// the format's column first, then the case's own, which `columns` adds.
template <typename Case, typename Columns>
void addInEachFormat(const std::vector<Case>& cases, Columns columns)
{
    for (const QString format : {"svg", "pdf"})
        for (const Case& c : cases)
            columns(QTest::addRow("%s, %s", qPrintable(format), c.name) << format, c);
}

// The cases whose files are read for what they hold: the least figure, the
// most shapes, and the longest numbers, where the file's size has to stay
// lean too.
void addFileContentRows()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("size");

    QTest::newRow("depth 1") << QStringList {} << 800;
    QTest::newRow("depth 7 filled and shaded") << QStringList {"-d", "7", "-f", "-s", "-c", "teal"} << 800;
    QTest::newRow("depth 7 outlined at the largest size")
        << QStringList {"-d", "7", "--size", "8192"} << 8192;
}

// The colours a file paints with, in its order: "fill #rrggbb" or
// "stroke #rrggbb", the black square under the figure first.
using Paints = QStringList;

Paints svgPaints(const QByteArray& content)
{
    Paints paints;
    QXmlStreamReader xml(content);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() != QLatin1String("rect") && xml.name() != QLatin1String("path"))
            continue;
        const auto fill = xml.attributes().value("fill");
        if (fill != QLatin1String("none"))
            paints << "fill " + fill.toString();
        else
            paints << "stroke " + xml.attributes().value("stroke").toString();
    }
    return paints;
}

// The page's content streams, inflated: Qt compresses them with zlib, which
// qUncompress reads after a four-byte size it grows from as it needs.
QByteArrayList pdfStreams(const QByteArray& pdf)
{
    QByteArrayList streams;
    qsizetype from = 0;
    while ((from = pdf.indexOf("stream", from)) >= 0) {
        qsizetype start = from + qsizetype(qstrlen("stream"));
        start += pdf.mid(start, 2) == "\r\n" ? 2 : 1;
        const qsizetype end = pdf.indexOf("endstream", start);
        if (end < 0)
            break;
        const QByteArray data = pdf.mid(start, end - start);
        const QByteArray inflated = qUncompress(QByteArray("\x00\x01\x00\x00", 4) + data);
        streams << (inflated.isEmpty() ? data : inflated);
        from = end + qsizetype(qstrlen("endstream"));
    }
    return streams;
}

// A colour operand as the byte it stands for.
int pdfByte(const QString& operand)
{
    return qRound(operand.toDouble() * 255);
}

// Colours set with "r g b scn" for fills and "r g b SCN" for strokes.
Paints pdfPaints(const QByteArray& pdf)
{
    Paints paints;
    static const QRegularExpression colour(
        QStringLiteral("(?<![\\w.])([0-9.]+) ([0-9.]+) ([0-9.]+) (scn|SCN)\\b"));
    for (const QByteArray& content : pdfStreams(pdf)) {
        auto it = colour.globalMatch(QString::fromLatin1(content));
        while (it.hasNext()) {
            const auto m = it.next();
            const QColor rgb(pdfByte(m.captured(1)), pdfByte(m.captured(2)), pdfByte(m.captured(3)));
            paints << (m.captured(4) == QLatin1String("scn") ? "fill " : "stroke ") + rgb.name();
        }
    }
    return paints;
}

// Level L of a figure of depth D, shaded, has L/D of each component of the
// base colour, to the nearest whole value (the table has no halves); level
// 0, and every level unshaded, has the base colour. Levels of one colour
// are painted together.
Paints expectedPaints(QColor base, int depth, bool filled, bool shaded)
{
    const auto share
        = [depth](int component, int level) { return (2 * component * level + depth) / (2 * depth); };
    Paints paints = {QStringLiteral("fill #000000")};
    for (int level = 0; level < depth; ++level) {
        const QColor colour = shaded && level > 0
            ? QColor(share(base.red(), level), share(base.green(), level), share(base.blue(), level))
            : base;
        const QString paint = (filled ? "fill " : "stroke ") + colour.name();
        if (paints.size() == 1 || paints.back() != paint)
            paints << paint;
    }
    return paints;
}

} // namespace

class tst_Vector : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void walkIsTheModelsFigure_data();
    void walkIsTheModelsFigure();
    void drawsTheFigure_data();
    void drawsTheFigure();
    void backgroundAndShape_data();
    void backgroundAndShape();
    void smoothPngIsTheSvgsPicture_data();
    void smoothPngIsTheSvgsPicture();
    void formatFromNameOrOption_data();
    void formatFromNameOrOption();
    void coloursFollowTheShadingRule_data();
    void coloursFollowTheShadingRule();
    void svgCornersAreTheModelsToAThousandth_data();
    void svgCornersAreTheModelsToAThousandth();
    void svgIsPlainVectorXml_data();
    void svgIsPlainVectorXml();
    void pdfIsOnePageOfShapes_data();
    void pdfIsOnePageOfShapes();
    void standardOutput_data();
    void standardOutput();
    void needsNoDisplay_data();
    void needsNoDisplay();

private:
    void skipWithout(const QString& program);

    SmoothCheck check;
    RenderTool tool;
};

void tst_Vector::initTestCase()
{
    QVERIFY2(tool.setupError().isEmpty(), qPrintable(tool.setupError()));
}

void tst_Vector::init()
{
    QVERIFY(tool.startCase());
}

void tst_Vector::skipWithout(const QString& program)
{
    if (QStandardPaths::findExecutable(program).isEmpty())
        QSKIP(qPrintable(program + " is not installed (scripts/install-deps.sh --test installs it)"));
}

// The same triangles in the same order, each of the same level, to within
// the rounding of double arithmetic.
void tst_Vector::walkIsTheModelsFigure_data()
{
    QTest::addColumn<int>("depth");
    for (int depth = 1; depth <= 7; ++depth)
        QTest::addRow("depth %d", depth) << depth;
}

void tst_Vector::walkIsTheModelsFigure()
{
    QFETCH(int, depth);
    const FigureWalk walk(depth);
    const FigureModel model(depth);
    QCOMPARE(walk.triangles().size(), model.triangles().size());
    for (size_t i = 0; i < model.triangles().size(); ++i) {
        const FigureTriangle& walked = walk.triangles()[i];
        const ModelTriangle& expected = model.triangles()[i];
        QCOMPARE(walked.level, expected.level);
        for (size_t k = 0; k < expected.corners.size(); ++k) {
            const QPointF miss = walked.corners.at(k) - expected.corners.at(k);
            QVERIFY2(std::hypot(miss.x(), miss.y()) < 1e-12,
                qPrintable(QStringLiteral("triangle %1, corner %2 is off by (%3, %4)")
                               .arg(i)
                               .arg(k)
                               .arg(miss.x())
                               .arg(miss.y())));
        }
    }
}

void tst_Vector::drawsTheFigure_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<FigureParameters>("parameters");
    QTest::addColumn<int>("size");

    struct Case
    {
        const char* name;
        QStringList arguments;
        FigureParameters parameters;
        int size;
    };
    const QColor red(0xc0, 0x20, 0x20), blue(0x26, 0x4b, 0x87), orange(0xff, 0x80, 0x00);
    const QColor teal(0, 128, 128), yellow(255, 255, 0);
    const std::vector<Case> cases = {
        {"defaults: depth 1, a white outline", {}, {1, false, false, Qt::white}, 800},
        {"depth 1 filled, shading leaves the one level whole", {"-f", "-s", "-c", "teal", "--size", "96"},
            {1, true, true, teal}, 96},
        {"depth 4 outlined and shaded", {"-d", "4", "-s", "-c", "#c02020", "--size", "600"},
            {4, false, true, red}, 600},
        {"depth 4 filled", {"-d", "4", "-f", "-c", "teal", "--size", "500"}, {4, true, false, teal}, 500},
        {"depth 4 filled and shaded", {"-d", "4", "-f", "-s", "-c", "yellow", "--size", "640"},
            {4, true, true, yellow}, 640},
        {"depth 7 outlined", {"-d", "7"}, {7, false, false, Qt::white}, 800},
        {"depth 7 filled and shaded", {"-d", "7", "-f", "-s", "-c", "#264b87", "--size", "1000"},
            {7, true, true, blue}, 1000},
        // The deepest triangles are smaller than a pixel here.
        {"depth 7 outlined and shaded at an odd size", {"-d", "7", "-s", "-c", "#ff8000", "--size", "333"},
            {7, false, true, orange}, 333},
        {"depth 7 filled, large", {"-d", "7", "-f", "-c", "white", "--size", "2048"},
            {7, true, false, Qt::white}, 2048},
    };
    addInEachFormat(
        cases, [](QTestData& row, const Case& c) { row << c.arguments << c.parameters << c.size; });
}

void tst_Vector::drawsTheFigure()
{
    QFETCH(QString, format);
    QFETCH(QStringList, arguments);
    QFETCH(FigureParameters, parameters);
    QFETCH(int, size);
    skipWithout(viewer(format));

    const QString file = tool.path("star." + format);
    const Run run = tool.run(arguments + onePointAPixel(file) + QStringList {"-o", file});
    QVERIFY2(run.status == 0, run.err.constData());
    QVERIFY(run.out.isEmpty());

    QString error;
    const QImage picture = rasterise(file, format, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(picture.size(), QSize(size, size));
    const QString faults = check.faults(picture, parameters);
    QVERIFY2(faults.isEmpty(), qPrintable(faults));
}

// Each background and shape in each vector format: the page or view box has
// the picture's shape, the background is one shape of its colour under the
// figure, or none at all, and the figure is the model's in the square the
// shorter side allows, centred.
void tst_Vector::backgroundAndShape_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<FigureParameters>("parameters");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QColor>("background"); // alpha 0: none

    struct Case
    {
        const char* name;
        QStringList arguments;
        FigureParameters parameters;
        QSize size;
        QColor background;
    };
    const QColor teal(0, 128, 128), ivory(255, 255, 240), navy(0x20, 0x40, 0x60);
    const std::vector<Case> cases = {
        {"black, as before", {"-d", "3", "-f", "--background", "black", "--size", "300"},
            {3, true, false, Qt::white}, {300, 300}, Qt::black},
        {"transparent: no background", {"-d", "4", "-s", "-c", "teal", "--background", "transparent"},
            {4, false, true, teal}, {800, 800}, Qt::transparent},
        {"a colour name", {"-d", "2", "-f", "-c", "teal", "--background", "ivory", "--size", "200"},
            {2, true, false, teal}, {200, 200}, ivory},
        {"#rrggbb", {"-d", "3", "--background", "#204060", "--size", "240"}, {3, false, false, Qt::white},
            {240, 240}, navy},
        {"wide: a desktop's shape", {"-d", "5", "-f", "-s", "--size", "1920x1080"},
            {5, true, true, Qt::white}, {1920, 1080}, Qt::black},
        {"tall and transparent", {"-d", "3", "--size", "270x480", "--background", "transparent"},
            {3, false, false, Qt::white}, {270, 480}, Qt::transparent},
        {"sides an odd number apart", {"-d", "4", "-f", "--size", "301x200"}, {4, true, false, Qt::white},
            {301, 200}, Qt::black},
        {"the narrowest and tallest", {"-d", "2", "-f", "--size", "16x8192"}, {2, true, false, Qt::white},
            {16, 8192}, Qt::black},
        {"the widest and lowest", {"-d", "2", "-f", "--size", "8192x16"}, {2, true, false, Qt::white},
            {8192, 16}, Qt::black},
    };
    addInEachFormat(cases,
        [](QTestData& row, const Case& c) { row << c.arguments << c.parameters << c.size << c.background; });
}

void tst_Vector::backgroundAndShape()
{
    QFETCH(QString, format);
    QFETCH(QStringList, arguments);
    QFETCH(FigureParameters, parameters);
    QFETCH(QSize, size);
    QFETCH(QColor, background);
    skipWithout(viewer(format));

    const QString file = tool.path("star." + format);
    const Run run = tool.run(arguments + onePointAPixel(file) + QStringList {"-o", file});
    QVERIFY2(run.status == 0, run.err.constData());
    QFile saved(file);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray content = saved.readAll();

    const bool none = background.alpha() == 0;
    Paints expected = expectedPaints(parameters.base, parameters.depth, parameters.fill, parameters.shaded);
    expected.removeFirst();
    if (!none)
        expected.prepend("fill " + background.name());
    QCOMPARE(format == QLatin1String("svg") ? svgPaints(content) : pdfPaints(content), expected);

    QString error;
    QImage picture = rasterise(file, format, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(picture.size(), size);
    // Where there is no background, the viewer's own shows: none at all
    // from rsvg-convert, white paper from pdftoppm.
    const QRgb around = !none            ? background.rgba()
        : format == QLatin1String("svg") ? qRgba(0, 0, 0, 0)
                                         : qRgb(255, 255, 255);
    picture = picture.convertToFormat(QImage::Format_ARGB32);
    const int side = std::min(size.width(), size.height());
    const QRect square(QPoint((size.width() - side) / 2, (size.height() - side) / 2), QSize(side, side));
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            if (!square.contains(x, y) && picture.pixel(x, y) != around)
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2), outside the figure's square, is #%3")
                                     .arg(x)
                                     .arg(y)
                                     .arg(picture.pixel(x, y), 8, 16, QLatin1Char('0'))));
    // The model's pictures are on black: so is an SVG without a background,
    // laid on it.
    if (background == QColor(Qt::black) || (none && format == QLatin1String("svg"))) {
        QImage onBlack(picture.size(), QImage::Format_RGB32);
        onBlack.fill(Qt::black);
        QPainter(&onBlack).drawImage(0, 0, picture);
        const QString faults = check.faults(onBlack.copy(square), parameters);
        QVERIFY2(faults.isEmpty(), qPrintable(faults));
    }
}

// The smooth PNG against rsvg-convert's picture of the SVG of the same
// options, pixel by pixel, in each component and in alpha (colours
// premultiplied, so that a transparent pixel's colour does not count): no
// pixel more than maxDifference apart, on average within meanDifference,
// and at most farShare of the pixels more than farDifference apart. The two
// antialias alike wherever shapes of different levels do not cross within a
// pixel; where they do, the PNG lays one over the other, and the SVG's path
// of a colour shared by several levels covers their union. The aliased PNG
// is 100 to 240 apart somewhere in every one of these pictures.
constexpr int maxDifference = 64;
constexpr double meanDifference = 1.5;
constexpr int farDifference = 16;
constexpr double farShare = 0.03;

void tst_Vector::smoothPngIsTheSvgsPicture_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("outlined and shaded") << QStringList {"-d", "5", "-s", "-c", "teal", "--size", "333"};
    QTest::newRow("filled and shaded, the deepest") << QStringList {"-d", "7", "-f", "-s", "--size", "500"};
    QTest::newRow("outlined in one colour: lines cross") << QStringList {"-d", "7", "--size", "700"};
    QTest::newRow("filled in one colour, small") << QStringList {"-d", "3", "-f", "--size", "64"};
    QTest::newRow("the smallest picture") << QStringList {"-d", "2", "--size", "16"};
    QTest::newRow("on a colour, wide")
        << QStringList {"-d", "4", "-f", "-c", "navy", "--background", "ivory", "--size", "300x200"};
    QTest::newRow("transparent, filled and shaded")
        << QStringList {"-d", "5", "-f", "-s", "-c", "teal", "--background", "transparent", "--size", "300"};
    QTest::newRow("tall, outlined and shaded")
        << QStringList {"-d", "6", "-s", "-c", "#c02020", "--size", "200x420"};
}

void tst_Vector::smoothPngIsTheSvgsPicture()
{
    QFETCH(QStringList, arguments);
    skipWithout("rsvg-convert");

    const QString svg = tool.path("star.svg"), png = tool.path("star.png"), again = tool.path("again.png");
    for (const QString& file : {svg, png, again}) {
        const QStringList smooth = file == svg ? QStringList {} : QStringList {"--smooth"};
        const Run run = tool.run(arguments + smooth + QStringList {"-o", file});
        QVERIFY2(run.status == 0, run.err.constData());
    }
    QFile first(png), second(again);
    QVERIFY(first.open(QIODevice::ReadOnly) && second.open(QIODevice::ReadOnly));
    QVERIFY2(first.readAll() == second.readAll(), "two runs gave different files");

    QString error;
    const QImage truth = rasterise(svg, "svg", &error).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const QImage smooth = QImage(png, "png").convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(smooth.size(), truth.size());
    qint64 total = 0, far = 0;
    for (int y = 0; y < truth.height(); ++y) {
        for (int x = 0; x < truth.width(); ++x) {
            const QRgb a = smooth.pixel(x, y), b = truth.pixel(x, y);
            const int difference = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
            if (difference > maxDifference)
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) is #%3, rsvg-convert's #%4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(a, 8, 16, QLatin1Char('0'))
                                     .arg(b, 8, 16, QLatin1Char('0'))));
            total += difference;
            far += difference > farDifference ? 1 : 0;
        }
    }
    const double pixels = double(truth.width()) * truth.height();
    QVERIFY2(total / pixels <= meanDifference, qPrintable(QString::number(total / pixels)));
    QVERIFY2(far / pixels <= farShare, qPrintable(QString::number(far / pixels)));
}

// Told apart by their first bytes, as a file manager does.
void tst_Vector::formatFromNameOrOption_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("start");

    const QByteArray png("\x89PNG"), svg("<?xml"), pdf("%PDF-");
    QTest::newRow(".svg") << QStringList {} << "star.svg" << svg;
    QTest::newRow(".pdf") << QStringList {} << "star.pdf" << pdf;
    QTest::newRow(".png") << QStringList {} << "star.png" << png;
    QTest::newRow("the extension in capitals") << QStringList {} << "STAR.SVG" << svg;
    QTest::newRow("the extension in mixed case") << QStringList {} << "star.Pdf" << pdf;
    QTest::newRow("no extension gives a PNG") << QStringList {} << "star" << png;
    QTest::newRow("--format for a name without an extension")
        << QStringList {"--format", "svg"} << "star" << svg;
    QTest::newRow("--format over the extension") << QStringList {"--format", "pdf"} << "star.png" << pdf;
    QTest::newRow("--format in capitals") << QStringList {"--format=PNG"} << "star.svg" << png;
}

void tst_Vector::formatFromNameOrOption()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, name);
    QFETCH(QByteArray, start);

    const Run run = tool.run(arguments + QStringList {"-o", tool.path(name)});
    QVERIFY2(run.status == 0, run.err.constData());
    QFile file(tool.path(name));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.read(start.size()), start);
    QCOMPARE(QDir(tool.scratchDir()).entryList(QDir::Files), QStringList {name});
}

// The colours written in the files, read back exactly: a picture's pixels
// blur them by a value or two.
void tst_Vector::coloursFollowTheShadingRule_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QColor>("base");
    QTest::addColumn<int>("depth");
    QTest::addColumn<bool>("filled");
    QTest::addColumn<bool>("shaded");

    struct Case
    {
        const char* name;
        QColor base;
        int depth;
        bool filled;
        bool shaded;
    };
    const std::vector<Case> cases = {
        {"#c02020 at depth 7, filled: 3/7 of 32 is 13.7, so 14", QColor(0xc0, 0x20, 0x20), 7, true, true},
        {"teal at depth 7, outlined: 2/7 of 128 is 36.6, so 37", QColor(0, 128, 128), 7, false, true},
        {"#ff8000 at depth 3, filled: 1/3 of 128 is 42.7, so 43", QColor(255, 128, 0), 3, true, true},
        {"white at depth 5, outlined: whole shares", QColor(255, 255, 255), 5, false, true},
        {"#030303 at depth 7: levels of one shade painted together", QColor(3, 3, 3), 7, true, true},
        {"#264b87 at depth 4, unshaded: one colour", QColor(0x26, 0x4b, 0x87), 4, false, false},
    };
    addInEachFormat(
        cases, [](QTestData& row, const Case& c) { row << c.base << c.depth << c.filled << c.shaded; });
}

void tst_Vector::coloursFollowTheShadingRule()
{
    QFETCH(QString, format);
    QFETCH(QColor, base);
    QFETCH(int, depth);
    QFETCH(bool, filled);
    QFETCH(bool, shaded);

    QStringList arguments = {"-d", QString::number(depth), "-c", base.name(), "--size", "200"};
    if (filled)
        arguments << "-f";
    if (shaded)
        arguments << "-s";
    const QString file = tool.path("star." + format);
    const Run run = tool.run(arguments + onePointAPixel(file) + QStringList {"-o", file});
    QVERIFY2(run.status == 0, run.err.constData());
    QFile written(file);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray content = written.readAll();

    const Paints paints = format == QLatin1String("svg") ? svgPaints(content) : pdfPaints(content);
    QCOMPARE(paints, expectedPaints(base, depth, filled, shaded));
}

void tst_Vector::svgCornersAreTheModelsToAThousandth_data()
{
    QTest::addColumn<int>("depth");
    QTest::addColumn<int>("size");
    QTest::newRow("depth 1 at 800 pixels") << 1 << 800;
    QTest::newRow("depth 4 at an odd size") << 4 << 777;
    QTest::newRow("depth 7 at the largest size") << 7 << 8192;
}

// Every corner in the SVG is the model's, on the picture's pixels, rounded
// to a thousandth of a pixel: no more than half a thousandth off.
void tst_Vector::svgCornersAreTheModelsToAThousandth()
{
    QFETCH(int, depth);
    QFETCH(int, size);
    const QString file = tool.path("star.svg");
    const QStringList arguments = {"-d", QString::number(depth), "--size", QString::number(size)};
    const Run run = tool.run(arguments + onePointAPixel(file) + QStringList {"-o", file});
    QVERIFY2(run.status == 0, run.err.constData());
    QFile svg(file);
    QVERIFY(svg.open(QIODevice::ReadOnly));

    QStringList numbers;
    static const QRegularExpression number(QStringLiteral("-?[0-9]+(\\.[0-9]+)?"));
    QXmlStreamReader xml(svg.readAll());
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("path")) {
            auto it = number.globalMatch(xml.attributes().value("d"));
            while (it.hasNext())
                numbers << it.next().captured();
        }
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));

    // The paths go level by level, each level in drawing order.
    std::vector<ModelTriangle> expected = FigureModel(depth).triangles();
    std::stable_sort(expected.begin(), expected.end(),
        [](const ModelTriangle& a, const ModelTriangle& b) { return a.level < b.level; });
    QCOMPARE(numbers.size(), qsizetype(expected.size() * 6));
    const double half = size / 2.0;
    qsizetype next = 0;
    for (size_t i = 0; i < expected.size(); ++i) {
        for (size_t k = 0; k < 3; ++k) {
            const QPointF corner = expected[i].corners.at(k);
            const std::array<double, 2> exact = {(corner.x() + 1) * half, (1 - corner.y()) * half};
            for (size_t axis = 0; axis < 2; ++axis) {
                const QString& text = numbers.at(next++);
                QVERIFY2(std::abs(text.toDouble() - exact.at(axis)) <= 0.0005 + 1e-9,
                    qPrintable(QStringLiteral("triangle %1, corner %2: %3 written for %4")
                                   .arg(i)
                                   .arg(k)
                                   .arg(text)
                                   .arg(exact.at(axis), 0, 'f', 6)));
            }
        }
    }
}

void tst_Vector::svgIsPlainVectorXml_data()
{
    addFileContentRows();
}

void tst_Vector::svgIsPlainVectorXml()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, size);

    const QString file = tool.path("star.svg");
    const Run run = tool.run(arguments + onePointAPixel(file) + QStringList {"-o", file});
    QVERIFY2(run.status == 0, run.err.constData());
    QFile svg(file);
    QVERIFY(svg.open(QIODevice::ReadOnly));
    QVERIFY2(svg.size() < 2'000'000, qPrintable(QString::number(svg.size())));

    const QByteArray content = svg.readAll();
    QVERIFY(!content.contains("data:"));
    QXmlStreamReader xml(content);
    QVERIFY(xml.readNextStartElement());
    QCOMPARE(xml.name(), QLatin1String("svg"));
    QCOMPARE(xml.namespaceUri(), QLatin1String("http://www.w3.org/2000/svg"));
    // Printed at 96 dots per inch: three quarters of a point a pixel.
    const QString side = QString::number(size);
    const QString printed = QString::number(size * 0.75) + QStringLiteral("pt");
    QCOMPARE(xml.attributes().value("width"), printed);
    QCOMPARE(xml.attributes().value("height"), printed);
    QCOMPARE(xml.attributes().value("viewBox"), QStringLiteral("0 0 %1 %1").arg(side));
    int paths = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        QVERIFY2(xml.name() != QLatin1String("image") && xml.name() != QLatin1String("foreignObject"),
            qPrintable(xml.name().toString()));
        paths += xml.name() == QLatin1String("path") ? 1 : 0;
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QVERIFY(paths >= 1);
}

void tst_Vector::pdfIsOnePageOfShapes_data()
{
    addFileContentRows();
}

void tst_Vector::pdfIsOnePageOfShapes()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, size);
    skipWithout("pdfinfo");
    skipWithout("pdfimages");

    const QString file = tool.path("star.pdf");
    const Run run = tool.run(arguments + onePointAPixel(file) + QStringList {"-o", file});
    QVERIFY2(run.status == 0, run.err.constData());

    const Run info = runProgram(QStandardPaths::findExecutable("pdfinfo"), {file});
    QVERIFY2(info.status == 0, info.err.constData());
    QVERIFY2(QRegularExpression("^Pages: +1$", QRegularExpression::MultilineOption)
                 .match(QString::fromUtf8(info.out))
                 .hasMatch(),
        info.out.constData());
    QVERIFY2(QRegularExpression(
                 QStringLiteral("^Page size: +%1 x %1 pts$").arg(size), QRegularExpression::MultilineOption)
                 .match(QString::fromUtf8(info.out))
                 .hasMatch(),
        info.out.constData());

    // The list is its two heading lines and one line per image.
    const Run images = runProgram(QStandardPaths::findExecutable("pdfimages"), {"-list", file});
    QVERIFY2(images.status == 0, images.err.constData());
    const QList<QByteArray> lines = images.out.trimmed().split('\n');
    QVERIFY2(lines.size() == 2 && lines.front().startsWith("page"), images.out.constData());
}

void tst_Vector::standardOutput_data()
{
    QTest::addColumn<QString>("format");
    QTest::newRow("png") << "png";
    QTest::newRow("svg") << "svg";
    QTest::newRow("pdf") << "pdf";
}

// What goes to standard output is the picture the same options write to a
// file.
void tst_Vector::standardOutput()
{
    QFETCH(QString, format);
    if (format != QLatin1String("png"))
        skipWithout(viewer(format));

    const QStringList options = {"-d", "3", "-f", "-s", "-c", "#c02020", "--size", "300"};
    const Run piped
        = tool.run(options + onePointAPixel("." + format) + QStringList {"--format", format, "-o", "-"});
    QVERIFY2(piped.status == 0, piped.err.constData());
    QVERIFY2(piped.err.isEmpty(), piped.err.constData());
    QFile saved(tool.path("piped." + format));
    QVERIFY(saved.open(QIODevice::WriteOnly));
    QCOMPARE(saved.write(piped.out), piped.out.size());
    saved.close();

    const QString file = tool.path("star." + format);
    const Run written = tool.run(options + onePointAPixel(file) + QStringList {"-o", file});
    QVERIFY2(written.status == 0, written.err.constData());

    QString error;
    const auto picture = [&](const QString& name) {
        return format == QLatin1String("png") ? QImage(name, "png") : rasterise(name, format, &error);
    };
    const QImage fromPipe = picture(saved.fileName()), fromFile = picture(file);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(fromPipe.size(), QSize(300, 300));
    QVERIFY(fromPipe == fromFile);
}

void tst_Vector::needsNoDisplay_data()
{
    QTest::addColumn<QString>("format");
    QTest::newRow("svg") << "svg";
    QTest::newRow("pdf") << "pdf";
}

void tst_Vector::needsNoDisplay()
{
    QFETCH(QString, format);
    skipWithout(viewer(format));

    const QString file = tool.path("star." + format);
    const Run run
        = tool.runWithoutDisplay(QStringList {"-d", "5"} + onePointAPixel(file) + QStringList {"-o", file});
    QVERIFY2(run.status == 0, run.err.constData());
    QVERIFY2(run.err.isEmpty(), run.err.constData());

    QString error;
    const QImage picture = rasterise(file, format, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const QString faults = check.faults(picture, {5, false, false, Qt::white});
    QVERIFY2(faults.isEmpty(), qPrintable(faults));
}

QTEST_GUILESS_MAIN(tst_Vector)
#include "tst_vector.moc"
