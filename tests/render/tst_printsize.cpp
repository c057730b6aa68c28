// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// One picture, one print size: the PNG's density as pngcheck reads it, the
// SVG's width and height as an XML reader reads them, and the PDF's page as
// pdfinfo reads it each give the size --dpi asks for, to the millimetre.
#include "rendertool.h"

#include <QFile>
#include <QRegularExpression>
#include <QSizeF>
#include <QStandardPaths>
#include <QTest>
#include <QXmlStreamReader>

namespace {

constexpr double mmPerInch = 25.4;

// The PNG's size in millimetres, by its density in pixels a metre.
QSizeF pngMillimetres(const QString& file, const QSize& pixels, QString* error)
{
    const Run check = runProgram(QStandardPaths::findExecutable("pngcheck"), {"-v", file});
    static const QRegularExpression density(QStringLiteral("pHYs .*: (\\d+)x(\\d+) pixels/meter"));
    const auto match = density.match(QString::fromLatin1(check.out));
    if (check.status != 0 || !match.hasMatch()) {
        *error = QString::fromLatin1(check.out);
        return {};
    }
    return {pixels.width() * 1000.0 / match.captured(1).toDouble(),
        pixels.height() * 1000.0 / match.captured(2).toDouble()};
}

// A length of SVG as its root element gives it: in points, or in CSS
// pixels (1/96 inch) where it names no unit.
double svgMillimetres(const QString& length)
{
    if (length.endsWith(QLatin1String("pt")))
        return length.chopped(2).toDouble() * mmPerInch / 72;
    return length.toDouble() * mmPerInch / 96;
}

QSizeF svgMillimetres(const QString& file, QString* error)
{
    QFile svg(file);
    if (!svg.open(QIODevice::ReadOnly)) {
        *error = svg.errorString();
        return {};
    }
    QXmlStreamReader xml(&svg);
    if (!xml.readNextStartElement()) {
        *error = xml.errorString();
        return {};
    }
    return {svgMillimetres(xml.attributes().value("width").toString()),
        svgMillimetres(xml.attributes().value("height").toString())};
}

QSizeF pdfMillimetres(const QString& file, QString* error)
{
    const Run info = runProgram(QStandardPaths::findExecutable("pdfinfo"), {file});
    static const QRegularExpression page(QStringLiteral("Page size: +([0-9.]+) x ([0-9.]+) pts"));
    const auto match = page.match(QString::fromLatin1(info.out));
    if (info.status != 0 || !match.hasMatch()) {
        *error = QString::fromLatin1(info.out + info.err);
        return {};
    }
    return {match.captured(1).toDouble() * mmPerInch / 72, match.captured(2).toDouble() * mmPerInch / 72};
}

} // namespace

class tst_PrintSize : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void everyFormatPrintsTheSame_data();
    void everyFormatPrintsTheSame();

private:
    RenderTool tool;
};

void tst_PrintSize::initTestCase()
{
    QVERIFY2(tool.setupError().isEmpty(), qPrintable(tool.setupError()));
}

void tst_PrintSize::init()
{
    QVERIFY(tool.startCase());
}

void tst_PrintSize::everyFormatPrintsTheSame_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QSize>("pixels");
    QTest::addColumn<int>("dpi"); // what the picture should print at

    QTest::newRow("the default: 96 dpi, 800 px is 211.7 mm") << QStringList {} << QSize(800, 800) << 96;
    QTest::newRow("A4 at 300 dpi") << QStringList {"--size", "2480x3508", "--dpi", "300"} << QSize(2480, 3508)
                                   << 300;
    QTest::newRow("one point a pixel, an odd size")
        << QStringList {"--size", "333x201", "--dpi", "72"} << QSize(333, 201) << 72;
    QTest::newRow("an odd density, an odd size")
        << QStringList {"--size", "1001x317", "--dpi", "97"} << QSize(1001, 317) << 97;
    QTest::newRow("a poster's density")
        << QStringList {"-d", "6", "-f", "--size", "1200x600", "--dpi", "1200"} << QSize(1200, 600) << 1200;
}

// Each within half a millimetre of the size asked for, so that the three
// agree to the millimetre.
void tst_PrintSize::everyFormatPrintsTheSame()
{
    QFETCH(QStringList, arguments);
    QFETCH(QSize, pixels);
    QFETCH(int, dpi);
    for (const char* tool : {"pngcheck", "pdfinfo"})
        if (QStandardPaths::findExecutable(tool).isEmpty())
            QSKIP(
                qPrintable(QStringLiteral("%1 is not installed (scripts/install-deps.sh --test installs it)")
                               .arg(tool)));

    const QSizeF expected(pixels.width() * mmPerInch / dpi, pixels.height() * mmPerInch / dpi);
    for (const QString format : {"png", "svg", "pdf"}) {
        const QString file = this->tool.path("star." + format);
        const Run run = this->tool.run(arguments + QStringList {"-o", file});
        QVERIFY2(run.status == 0, run.err.constData());
        QString error;
        const QSizeF printed = format == QLatin1String("png") ? pngMillimetres(file, pixels, &error)
            : format == QLatin1String("svg")                  ? svgMillimetres(file, &error)
                                                              : pdfMillimetres(file, &error);
        QVERIFY2(error.isEmpty(), qPrintable(format + ": " + error));
        QVERIFY2(qAbs(printed.width() - expected.width()) < 0.5
                && qAbs(printed.height() - expected.height()) < 0.5,
            qPrintable(QStringLiteral("the %1 prints at %2 x %3 mm, not %4 x %5 mm")
                           .arg(format)
                           .arg(printed.width())
                           .arg(printed.height())
                           .arg(expected.width())
                           .arg(expected.height())));
    }
}

QTEST_GUILESS_MAIN(tst_PrintSize)
#include "tst_printsize.moc"
