// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// hexagram-render run as a person would: good options give the picture the
// figure model expects, bad ones one line on stderr, status 2 and no file.
#include "figurecheck.h"
#include "rendertool.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTest>

#include <memory>

// Runs hexagram-render with lists of arguments and judges it by its exit status, its two output
// streams and the files it leaves. The helper and the picture checker are set up once and shared
// by the test functions, while init() prepares the helper again before each data row. Each _data
// function fills a table that its test function reads back with QFETCH, and registering
// FigureParameters as a metatype lets it be a column there. The tests hold the program to three
// statuses: 0 for success, 1 when the drawing or writing fails, and 2 for bad input.
Q_DECLARE_METATYPE(FigureParameters)

class tst_Render : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void writesTheExpectedPicture_data();
    void writesTheExpectedPicture();
    void rejectsBadInput_data();
    void rejectsBadInput();
    void aFailedWriteFailsCleanly_data();
    void aFailedWriteFailsCleanly();
    void noDisplayFailsCleanly();
    void helpAndVersion();

private:
    // Held by pointer because it is not built until initTestCase(), where a set-up error can still
    // be reported.
    std::unique_ptr<FigureCheck> check;
    RenderTool tool;
};

// QTest calls this once, before the other tests. A failure here keeps them from running, so they
// can use check without testing it for null.
void tst_Render::initTestCase()
{
    QVERIFY2(tool.setupError().isEmpty(), qPrintable(tool.setupError()));
    // The target matters because a driver may round colours differently in a framebuffer object
    // than in a window.
    check = std::make_unique<FigureCheck>(DriverColour::Target::FramebufferObject);
    QVERIFY2(check->setupError().isEmpty(), qPrintable(check->setupError()));
}

// QTest calls this before each data row as well as before each plain test, so a row does not
// depend on what the one before it left.
void tst_Render::init()
{
    QVERIFY(tool.startCase());
}

void tst_Render::writesTheExpectedPicture_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<FigureParameters>("parameters");
    QTest::addColumn<int>("size");

    QTest::newRow("the README's example")
        << QStringList {"--depth", "6", "--fill", "--shade", "--color", "#c02020", "--size", "1600"}
        << FigureParameters {6, true, true, QColor(0xc0, 0x20, 0x20)} << 1600;
    // With no options but the -o added later, this row pins the defaults: depth 1, outlined,
    // unshaded, white, 800 pixels.
    QTest::newRow("defaults: the program's first picture")
        << QStringList {} << FigureParameters {1, false, false, Qt::white} << 800;
    QTest::newRow("short options, a colour name, the smallest size")
        << QStringList {"-d", "3", "-f", "-c", "teal"} + QStringList {"--size", "16"}
        << FigureParameters {3, true, false, QColor(0, 128, 128)} << 16;
    // At this size the deepest triangles are smaller than a pixel.
    QTest::newRow("outlined and shaded at an odd size")
        << QStringList {"--depth=7", "-s", "--color=#264b87", "--size=333"}
        << FigureParameters {7, false, true, QColor(38, 75, 135)} << 333;
}

void tst_Render::writesTheExpectedPicture()
{
    QFETCH(QStringList, arguments);
    QFETCH(FigureParameters, parameters);
    QFETCH(int, size);

    const QString file = tool.path("star.png");
    const Run result = tool.run(arguments + QStringList {"-o", file});
    QVERIFY2(result.status == 0, result.err.constData());
    QVERIFY(result.out.isEmpty());

    // A missing or unreadable file gives a null image, whose 0 x 0 size fails the next comparison
    // before any pixel is checked.
    const QImage picture(file, "png");
    QCOMPARE(picture.size(), QSize(size, size));
    const QString faults = check->faults(picture, parameters);
    QVERIFY2(faults.isEmpty(), qPrintable(faults));
}

void tst_Render::rejectsBadInput_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("named"); // what the message must name

    QTest::newRow("depth 0") << QStringList {"--depth", "0"} << "--depth";
    // Depths 0 and 8 lie just outside the range; depths 1 and 7 are accepted in the picture tests.
    // The quotes in the expected text make sure that the message repeats the value given.
    QTest::newRow("depth 8") << QStringList {"--depth", "8"} << "'8'";
    QTest::newRow("depth not a number") << QStringList {"--depth", "three"} << "'three'";
    QTest::newRow("depth a fraction") << QStringList {"--depth", "2.5"} << "'2.5'";
    // This row brings its own -o so that --depth stays last. Were -o appended after it, the parser
    // could take that as the depth's value.
    QTest::newRow("depth without a value") << QStringList {"-o", "DIR/star.png", "--depth"} << "--depth";
    QTest::newRow("size 15") << QStringList {"--size", "15"} << "--size";
    QTest::newRow("size 8193") << QStringList {"--size", "8193"} << "'8193'";
    QTest::newRow("size negative") << QStringList {"--size=-800"} << "'-800'";
    QTest::newRow("colour unknown") << QStringList {"--color", "blurple"} << "'blurple'";
    QTest::newRow("colour short of a digit") << QStringList {"-c", "#12345"} << "'#12345'";
    QTest::newRow("colour empty") << QStringList {"--color="} << "--color";
    QTest::newRow("unknown option") << QStringList {"--sparkle"} << "sparkle";
    QTest::newRow("stray argument") << QStringList {"-d", "2", "extra"} << "'extra'";
    // NO-OUTPUT is a marker for the test, taken out before the run, so the program gets no
    // arguments here.
    QTest::newRow("no output") << QStringList {"NO-OUTPUT"} << "-o";
    QTest::newRow("output in a missing directory") << QStringList {"-o", "DIR/missing/star.png"} << "missing";
    QTest::newRow("output is a directory") << QStringList {"-o", "DIR"} << "directory";
    QTest::newRow("output under a regular file") << QStringList {"-o", "DIR/file.txt/star.png"} << "file.txt";
    QTest::newRow("format unknown") << QStringList {"--format", "jpeg"} << "'jpeg'";
    QTest::newRow("format empty") << QStringList {"--format="} << "--format";
    QTest::newRow("format without a value") << QStringList {"-o", "DIR/star.svg", "--format"} << "--format";
    QTest::newRow("extension unknown") << QStringList {"-o", "DIR/star.jpg"} << "star.jpg";
    QTest::newRow("extension unknown: the message names the way out")
        << QStringList {"-o", "DIR/star.eps"} << "--format";
    QTest::newRow("format unknown, to standard output")
        << QStringList {"--format", "gif", "-o", "-"} << "'gif'";
    QTest::newRow("bad input with a vector format") << QStringList {"-d", "9", "-o", "DIR/star.svg"} << "'9'";
}

void tst_Render::rejectsBadInput()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, named);

    // Made before the directory is listed, so it counts as already there. One row uses it as if it
    // were a directory.
    QFile existing(tool.path("file.txt"));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.close();
    const QStringList before = QDir(tool.scratchDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    for (QString& argument : arguments)
        argument.replace("DIR", tool.scratchDir());
    // removeAll() returns how many markers it took out. For "depth 0" that is 0 and there is no
    // -o, so the scratch star.png is added; for "no output" it is 1, and nothing is added.
    if (arguments.removeAll("NO-OUTPUT") == 0 && !arguments.contains("-o"))
        arguments << "-o" << tool.path("star.png");

    const Run result = tool.run(arguments);
    QCOMPARE(result.status, 2);
    QVERIFY(result.out.isEmpty());
    // Trimming drops the final newline, which would otherwise count as a second line. Empty output
    // still splits into one empty item, so the prefix check below is what catches silence.
    const QList<QByteArray> lines = result.err.trimmed().split('\n');
    QVERIFY2(lines.size() == 1, result.err.constData());
    QVERIFY2(lines.front().startsWith("hexagram-render: "), result.err.constData());
    QVERIFY2(lines.front().contains(named.toUtf8()), result.err.constData());
    QCOMPARE(QDir(tool.scratchDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
}

void tst_Render::aFailedWriteFailsCleanly_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("toStandardOutput");

    // /dev/full has no extension to tell the format, so the svg and pdf rows name theirs.
    QTest::newRow("png") << QStringList {"-o", "/dev/full"} << false;
    QTest::newRow("svg") << QStringList {"--format", "svg", "-o", "/dev/full"} << false;
    QTest::newRow("pdf") << QStringList {"--format", "pdf", "-o", "/dev/full"} << false;
    QTest::newRow("standard output") << QStringList {"--format", "svg", "-o", "-"} << true;
}

// The device takes the file open but refuses every byte.
void tst_Render::aFailedWriteFailsCleanly()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, toStandardOutput);
    if (!QFile::exists("/dev/full"))
        QSKIP("this system has no /dev/full");

    // Started directly, not through tool.run(), because one row must send standard output to the
    // device. Environment and redirection have to be set before start().
    QProcess process;
    process.setProcessEnvironment(tool.environment());
    if (toStandardOutput)
        process.setStandardOutputFile("/dev/full");
    process.start(RenderTool::program(), QStringList {"-d", "3"} + arguments);
    QVERIFY2(process.waitForFinished(childRunLimit), "hexagram-render did not end");
    // The exit code means something only if the process ended by itself, so a crash is ruled out
    // first.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 1);
    const QByteArray err = process.readAllStandardError();
    const QList<QByteArray> lines = err.trimmed().split('\n');
    QVERIFY2(lines.size() == 1 && lines.front().startsWith("hexagram-render: cannot write"), err.constData());
}

void tst_Render::noDisplayFailsCleanly()
{
    const QString file = tool.path("star.png");
    const Run result = tool.runWithoutDisplay({"-o", file});
    QCOMPARE(result.status, 1);
    const QList<QByteArray> lines = result.err.trimmed().split('\n');
    QVERIFY2(lines.size() == 1 && lines.front().startsWith("hexagram-render: "), result.err.constData());
    QVERIFY(!QFile::exists(file));
    // Also catches a leftover under a name other than star.png.
    QVERIFY(QDir(tool.scratchDir()).isEmpty());
}

void tst_Render::helpAndVersion()
{
    const Run help = tool.run({"--help"});
    QCOMPARE(help.status, 0);
    QVERIFY(help.out.startsWith("Usage: hexagram-render [options]"));
    for (const char* option :
        {"--depth", "--fill", "--shade", "--color", "--size", "--output", "--format", "--version"})
        QVERIFY2(help.out.contains(option), option);

    const Run version = tool.run({"--version"});
    QCOMPARE(version.status, 0);
    // The macro must be a string literal, since it is joined to the program's name at compile
    // time.
    QCOMPARE(version.out.trimmed(), QByteArray("hexagram-render " HEXAGRAM_VERSION));
}

// Supplies main(), which creates the application object before running the tests. The moc file is
// included below because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(tst_Render)
#include "tst_render.moc"
