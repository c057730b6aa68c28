// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// A range of depths: a file a depth in every format, each the very file the
// tool writes for that depth alone and carrying its own record; bad ranges
// and names refused in one line, before anything is written.
#include "rendertool.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

// A date a build might set, so that two PDFs of one figure are one file.
const QString buildDate = QStringLiteral("1700000000");

// A file that cannot be opened reads as empty, the same as one with no bytes, so aFileADepth
// checks the exit status and the listing before it compares contents.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Qt Test calls initTestCase once, then init before every data row, and fills each table from the
// slot of the same name ending in _data. The helpers stay outside the slots section, or they would
// be candidates to run as tests themselves.
class tst_Series : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void aFileADepth_data();
    void aFileADepth();
    void refusesBadRangesAndNames_data();
    void refusesBadRangesAndNames();

private:
    Run runAtBuildDate(const QStringList& arguments) const;
    QStringList files() const;

    RenderTool tool;
};

void tst_Series::initTestCase()
{
    // A failure here makes Qt Test skip all the test functions, so a broken setup is reported once
    // and not again in each row.
    QVERIFY2(tool.setupError().isEmpty(), qPrintable(tool.setupError()));
}

void tst_Series::init()
{
    // Rows count on starting with an empty scratch folder: mkdir("series") fails if the folder is
    // already there, and the refusals expect no files at all.
    QVERIFY(tool.startCase());
}

// Used wherever output bytes are compared: the series, the single picture and the --like copy must
// all see the same date. The variable goes into a local copy of the tool's environment, so nothing
// carries over to other runs.
Run tst_Series::runAtBuildDate(const QStringList& arguments) const
{
    QProcessEnvironment env = tool.environment();
    env.insert(QStringLiteral("SOURCE_DATE_EPOCH"), buildDate);
    return runProgram(RenderTool::program(), arguments, env);
}

QStringList tst_Series::files() const
{
    // Hidden files are listed too, so a leftover whose name starts with a dot also fails the test.
    // Folders and what they hold are not listed.
    return QDir(tool.scratchDir()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

void tst_Series::aFileADepth_data()
{
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("range");
    // These go unchanged both to the series run and to each single-depth run, so the depth is the
    // only difference between the two.
    QTest::addColumn<QStringList>("arguments");

    QTest::newRow("png, the whole range, filled and shaded")
        << "png"
        << "1-7" << QStringList {"-f", "-s", "--size", "160"};
    QTest::newRow("png, smooth and transparent")
        << "png"
        << "2-4" << QStringList {"--smooth", "--background", "transparent", "-c", "gold", "--size", "120x90"};
    QTest::newRow("svg, a part of the range") << "svg"
                                              << "3-5" << QStringList {"-c", "teal", "--dpi", "300"};
    QTest::newRow("pdf, the deepest two") << "pdf"
                                          << "6-7" << QStringList {"-f", "--background", "ivory"};
    // Both ends are 4, so the loops in aFileADepth run once and star-4.svg is the only file
    // expected.
    QTest::newRow("svg, a range of one") << "svg"
                                         << "4-4" << QStringList {"-f"};
}

// Each file is the one `-d N` writes, and --like on it writes it again.
void tst_Series::aFileADepth()
{
    QFETCH(QString, extension);
    QFETCH(QString, range);
    QFETCH(QStringList, arguments);
    // Splits at the dash: "3-5" gives first 3 and last 5, and the loops below visit 3, 4 and 5.
    const int first = range.section('-', 0, 0).toInt(), last = range.section('-', 1, 1).toInt();

    // The series gets a folder of its own, so the listing below can be matched exactly while alone
    // and again are written outside it.
    QVERIFY(QDir(tool.scratchDir()).mkdir("series"));
    const Run series = runAtBuildDate(
        QStringList {"-d", range} + arguments + QStringList {"-o", tool.path("series/star-%d." + extension)});
    QVERIFY2(series.status == 0, series.err.constData());
    // A successful run must also be silent: a warning on standard error fails the row.
    QVERIFY2(series.err.isEmpty(), series.err.constData());

    // Built in depth order but compared with a listing sorted by name. The two orders agree
    // because every depth is a single digit; a star-10 would sort before star-2.
    QStringList expected;
    for (int depth = first; depth <= last; ++depth)
        expected << QStringLiteral("star-%1.%2").arg(depth).arg(extension);
    QCOMPARE(QDir(tool.path("series")).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);

    for (int depth = first; depth <= last; ++depth) {
        const QString made = tool.path(QStringLiteral("series/star-%1.%2").arg(depth).arg(extension));
        const QString alone = tool.path("alone." + extension), again = tool.path("again." + extension);
        Run run = runAtBuildDate(
            QStringList {"-d", QString::number(depth)} + arguments + QStringList {"-o", alone});
        QVERIFY2(run.status == 0, run.err.constData());
        QVERIFY2(contents(made) == contents(alone),
            qPrintable(QStringLiteral("depth %1 differs from its picture alone").arg(depth)));
        // No depth, colour or size is given here, so the picture can only match if those settings
        // are taken from the file named after --like.
        run = runAtBuildDate({"--like", made, "-o", again});
        QVERIFY2(run.status == 0, run.err.constData());
        QVERIFY2(contents(again) == contents(made),
            qPrintable(QStringLiteral("--like on depth %1 made another file").arg(depth)));
    }
}

void tst_Series::refusesBadRangesAndNames_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("named"); // what the one line must say

    // The first row checks the whole sentence; later range rows look only for the rejected value
    // in its quotes.
    const QString depthRule = "--depth must be a whole number from 1 to 7, or a range of them such as 1-7";
    QTest::newRow("a range from 0") << QStringList {"-d", "0-3", "-o", "DIR/s-%d.png"} << depthRule;
    QTest::newRow("a range past 7") << QStringList {"-d", "3-8", "-o", "DIR/s-%d.png"} << "not '3-8'";
    QTest::newRow("a range the wrong way round")
        << QStringList {"-d", "5-2", "-o", "DIR/s-%d.svg"} << "'5-2'";
    QTest::newRow("a range without its end") << QStringList {"-d", "1-", "-o", "DIR/s-%d.svg"} << "'1-'";
    // The value itself starts with a dash, yet it must be reported as a bad depth and quoted
    // whole.
    QTest::newRow("a range without its start") << QStringList {"-d", "-3", "-o", "DIR/s-%d.svg"} << "'-3'";
    QTest::newRow("a range of three") << QStringList {"-d", "1-2-3", "-o", "DIR/s-%d.svg"} << "'1-2-3'";
    QTest::newRow("a range with spaces") << QStringList {"-d", "1 - 3", "-o", "DIR/s-%d.svg"} << "'1 - 3'";
    QTest::newRow("a range in words") << QStringList {"-d", "one-two", "-o", "DIR/s-%d.svg"} << "'one-two'";
    QTest::newRow("a range and a name without %d")
        << QStringList {"-d", "1-7", "-o", "DIR/star.png"}
        << "a range of depths writes a file a depth, so the name needs %d for the depth, as in -o "
           "star-%d.png, not 'DIR/star.png'";
    QTest::newRow("a range to standard output")
        << QStringList {"-d", "1-3", "--format", "svg", "-o", "-"} << "needs %d for the depth";
    QTest::newRow("a series into a missing folder: nothing is drawn")
        << QStringList {"-d", "1-3", "-o", "DIR/missing/s-%d.svg"} << "missing";
    QTest::newRow("an animation of one depth") << QStringList {"-d", "4", "--animate", "-o", "DIR/a.png"}
                                               << "--animate needs a range of depths, such as --depth 1-7";
    QTest::newRow("an animation as an SVG") << QStringList {"-d", "1-3", "--animate", "-o", "DIR/a.svg"}
                                            << "--animate makes an animated PNG, not an SVG";
    QTest::newRow("a frame time without an animation")
        << QStringList {"--frame-time", "100", "-o", "DIR/a.png"} << "give --animate too";
    QTest::newRow("a frame time of 0") << QStringList {"-d", "1-3", "--animate", "--frame-time", "0", "-o",
        "DIR/a.png"} << "--frame-time must be a whole number of milliseconds from 1 to 65535, not '0'";
    QTest::newRow("a frame time past what the file holds")
        << QStringList {"-d", "1-3", "--animate", "--frame-time", "65536", "-o", "DIR/a.png"} << "'65536'";
    QTest::newRow("a pause in seconds") << QStringList {"-d", "1-3", "--animate", "--pause", "2s", "-o",
        "DIR/a.png"} << "--pause must be a whole number of milliseconds";
}

void tst_Series::refusesBadRangesAndNames()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, named);
    // The tables write DIR for the scratch folder, and it is filled in here. The expected text
    // needs the same change, since a message may quote the path, as in 'DIR/star.png'.
    for (QString& argument : arguments)
        argument.replace("DIR", tool.scratchDir());
    named.replace("DIR", tool.scratchDir());

    const Run run = tool.run(arguments);
    QCOMPARE(run.status, 2);
    QVERIFY(run.out.isEmpty());
    // Trimming drops the final newline, which would otherwise split off an empty second line.
    // Empty output still gives one empty item, so front() is valid and the prefix check fails the
    // row.
    const QList<QByteArray> lines = run.err.trimmed().split('\n');
    QVERIFY2(lines.size() == 1 && lines.front().startsWith("hexagram-render: "), run.err.constData());
    QVERIFY2(lines.front().contains(named.toUtf8()), run.err.constData());
    QCOMPARE(files(), QStringList());
}

QTEST_GUILESS_MAIN(tst_Series)
#include "tst_series.moc"
