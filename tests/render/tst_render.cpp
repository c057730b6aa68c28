// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// hexagram-render run as a person would: good options give the picture the
// figure model expects, bad ones one line on stderr, status 2 and no file.
#include "figurecheck.h"
#include "rendertool.h"
#include "version.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <QElapsedTimer>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

// Runs hexagram-render with real arguments and judges it by its exit status, its standard error
// and the files it leaves. Pictures are read back and held against the figure model, a second
// decoder or the bytes of another run. Faults are staged from outside: by /dev/full, a small
// tmpfs, a shell's limits, or a preloaded shim steered through the environment. The model's
// checker and the small disk are made once in initTestCase, and init prepares the scratch
// directory's tool before each row. A written picture means status 0, refused input 2, and a write
// or an allocation that fails 1.
Q_DECLARE_METATYPE(FigureParameters)

namespace {

// `text` as UTF-8, but each \\xNN as the byte NN.
QByteArray bytesOf(const QString& text)
{
    // Lets a table hold bytes that are not valid UTF-8 as readable text: \xff\xfe becomes the two
    // bytes FF and FE, and other characters are encoded as usual. An escape must have two
    // hexadecimal digits.
    QByteArray bytes;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.mid(i, 2) == QLatin1String("\\x")) {
            bytes += static_cast<char>(text.mid(i + 2, 2).toInt(nullptr, 16));
            // Together with the loop's own step this passes the four characters of the escape: the
            // backslash, the x and the two digits.
            i += 3;
        } else {
            bytes += QString(text[i]).toUtf8();
        }
    }
    return bytes;
}

// The tool's environment with the shim that fails `calls` preloaded.
QProcessEnvironment withFailingCall(const RenderTool& tool, const QString& calls)
{
    // The shim is put behind a library that is already preloaded, with a colon between, and does
    // not replace it. A runtime that has to be loaded first, as AddressSanitizer's does, keeps its
    // place.
    QProcessEnvironment env = tool.environment();
    const QString preload = env.value(QStringLiteral("LD_PRELOAD"));
    env.insert(QStringLiteral("LD_PRELOAD"),
        (preload.isEmpty() ? QString() : preload + QLatin1Char(':'))
            + QStringLiteral(HEXAGRAM_FAILING_CALLS));
    // Names the calls that are to fail. Several are joined by commas, as in "fsync-wait,tmpfile".
    env.insert(QStringLiteral("HEXAGRAM_FAILING_CALL"), calls);
    return env;
}

// Whether the file system of `directory` makes unnamed files.
bool makesUnnamedFiles(const QString& directory)
{
    // The only sure answer is to try. The file opened this way has no name in the directory, so
    // nothing has to be removed: it is gone once its descriptor is closed.
    const int fd = ::open(QFile::encodeName(directory).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

} // namespace

// What is costly to set up, the checker and the small disk, lives for the whole run. The scratch
// directory belongs to the tool and is used anew by each row, which is why many tests can compare
// its full listing.
class tst_Render : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void writesTheExpectedPicture_data();
    void writesTheExpectedPicture();
    void backgroundAndShape_data();
    void backgroundAndShape();
    void rejectsBadInput_data();
    void rejectsBadInput();
    void decodersAgree_data();
    void decodersAgree();
    void pngStaysWithinItsSizeAndChunks_data();
    void pngStaysWithinItsSizeAndChunks();
    void writesANamedPipeOnceItIsRead_data();
    void writesANamedPipeOnceItIsRead();
    void aFailedWriteFailsCleanly_data();
    void aFailedWriteFailsCleanly();
    void aFailedWriteKeepsTheOldFile_data();
    void aFailedWriteKeepsTheOldFile();
    void aReadOnlyFileIsKept();
    void smoothEdgesAreTheSameWhereverTheRowsAre_data();
    void smoothEdgesAreTheSameWhereverTheRowsAre();
    void theFileGetsItsPermissions_data();
    void theFileGetsItsPermissions();
    void aNameOfTheLongestLengthIsWritten();
    void symbolicLinks_data();
    void symbolicLinks();
    void aStoppedWriteLeavesNothingBeside_data();
    void aStoppedWriteLeavesNothingBeside();
    void withinAMemoryLimit_data();
    void withinAMemoryLimit();
    void sameWithAndWithoutADisplay_data();
    void sameWithAndWithoutADisplay();
    void refusesBytesToATerminal_data();
    void refusesBytesToATerminal();
    void postersInVectorFormats_data();
    void postersInVectorFormats();
    void helpAndVersion();
    void cleanupTestCase();

private:
    void mountSmallDisk();

    // Empty until initTestCase makes it, so that a fault in its setup is reported as a failure of
    // that step. The tests after it use the pointer without a check.
    std::unique_ptr<FigureCheck> check;
    RenderTool tool;
    // A file system of 64 KiB, to fill; where none can be mounted, why not.
    QTemporaryDir smallDisk;
    // Empty once the disk is mounted. Otherwise it holds the reason, which the full-disk rows give
    // when they skip; the text it starts with stands if not even the directory to mount on could
    // be made.
    QString noSmallDisk = QStringLiteral("not mounted");
};

// A fault in the tool or in the checker stops the whole run here. A disk that cannot be mounted
// does not: it only leaves its reason in noSmallDisk, and the rows that need it skip.
void tst_Render::initTestCase()
{
    QVERIFY2(tool.setupError().isEmpty(), qPrintable(tool.setupError()));
    check = std::make_unique<FigureCheck>(DriverColour::Target::FramebufferObject);
    QVERIFY2(check->setupError().isEmpty(), qPrintable(check->setupError()));
    mountSmallDisk();
}

// Only root may mount one, as CI runs.
void tst_Render::mountSmallDisk()
{
    if (!smallDisk.isValid())
        return;
    QProcess mount;
    // mount complains on standard error. Merging the two streams puts that text into the readAll
    // below, and so into the reason for skipping.
    mount.setProcessChannelMode(QProcess::MergedChannels);
    mount.start(QStringLiteral("mount"), {"-t", "tmpfs", "-o", "size=64k", "tmpfs", smallDisk.path()});
    // waitForFinished is also false when mount could not be started, so a system without the
    // command ends up here too and the full-disk rows skip.
    if (!mount.waitForFinished(30000) || mount.exitStatus() != QProcess::NormalExit || mount.exitCode() != 0)
        noSmallDisk = QStringLiteral("mount: ") + QString::fromLocal8Bit(mount.readAll()).trimmed();
    else
        noSmallDisk.clear();
}

// The disk must be unmounted before the QTemporaryDir is destroyed, since a directory cannot be
// removed while a file system is mounted on it. Where the mount failed there is nothing to undo.
void tst_Render::cleanupTestCase()
{
    if (noSmallDisk.isEmpty())
        QProcess::execute(QStringLiteral("umount"), {smallDisk.path()});
}

// Several tests compare the scratch directory's full listing, so a file left over from an earlier
// row would fail them. They rely on this call between rows.
void tst_Render::init()
{
    QVERIFY(tool.startCase());
}

void tst_Render::writesTheExpectedPicture_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<FigureParameters>("parameters");
    QTest::addColumn<int>("size");

    // The parameters are the depth, whether the triangles are filled, whether they are shaded, and
    // the colour. They must say the same as the arguments beside them, since the test does not
    // derive one from the other.
    QTest::newRow("the README's example")
        << QStringList {"--depth", "6", "--fill", "--shade", "--color", "#c02020", "--size", "1600"}
        << FigureParameters {6, true, true, QColor(0xc0, 0x20, 0x20)} << 1600;
    // With no options at all the tool must draw depth 1, outlined and unshaded, in white and 800
    // pixels a side.
    QTest::newRow("defaults: the program's first picture")
        << QStringList {} << FigureParameters {1, false, false, Qt::white} << 800;
    QTest::newRow("short options, a colour name, the smallest size")
        << QStringList {"-d", "3", "-f", "-c", "teal"} + QStringList {"--size", "16"}
        << FigureParameters {3, true, false, QColor(0, 128, 128)} << 16;
    // Colour names are matched without regard to case: TEAL is the same (0, 128, 128) as in the
    // row before.
    QTest::newRow("a colour name in capitals")
        << QStringList {"-d", "2", "-c", "TEAL", "--size", "200"}
        << FigureParameters {2, false, false, QColor(0, 128, 128)} << 200;
    QTest::newRow("#RRGGBB in capitals")
        << QStringList {"-d", "2", "-f", "-c", "#C02020", "--size", "200"}
        << FigureParameters {2, true, false, QColor(0xc0, 0x20, 0x20)} << 200;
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
    // Nothing may be printed, even on success: standard output is where the picture itself goes
    // with -o -.
    QVERIFY(result.out.isEmpty());

    // Naming the format makes Qt read the file as a PNG only, so another format under the same
    // name would fail to load and give an empty size.
    const QImage picture(file, "png");
    QCOMPARE(picture.size(), QSize(size, size));
    // The checker answers with a description of what is wrong, and with an empty string when the
    // picture agrees with the model.
    const QString faults = check->faults(picture, parameters);
    QVERIFY2(faults.isEmpty(), qPrintable(faults));
}

// Every background, every shape: the figure's pixels are the model's in the
// square the shorter side allows, centred, and every other pixel is the
// background, or fully transparent.
void tst_Render::backgroundAndShape_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<FigureParameters>("parameters");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QColor>("background"); // alpha 0: transparent

    const QColor teal(0, 128, 128), red(0xc0, 0x20, 0x20), ivory(255, 255, 240), navy(0, 0, 128);
    // Qt::transparent has alpha 0, and that is how the test knows a transparent row. The colour's
    // other parts play no role there.
    const QColor clear = Qt::transparent;
    QTest::newRow("black, as before")
        << QStringList {"-d", "3", "-f", "--background", "black", "--size", "200"}
        << FigureParameters {3, true, false, Qt::white} << QSize(200, 200) << QColor(Qt::black);
    QTest::newRow("transparent, outlined")
        << QStringList {"-d", "4", "--background", "transparent", "--size", "300"}
        << FigureParameters {4, false, false, Qt::white} << QSize(300, 300) << clear;
    // A darker shade must come from a darker colour, not from a lower alpha. The test fails on a
    // pixel whose alpha is neither 0 nor 255.
    QTest::newRow("transparent, filled and shaded: the shades stay opaque")
        << QStringList {"-d", "4", "-f", "-s", "-c", "teal", "--background", "transparent", "--size", "256"}
        << FigureParameters {4, true, true, teal} << QSize(256, 256) << clear;
    QTest::newRow("a colour name") << QStringList {"-d", "3", "-f", "-c", "teal", "--background", "ivory",
        "--size", "200"} << FigureParameters {3, true, false, teal}
                                   << QSize(200, 200) << ivory;
    QTest::newRow("#rrggbb, outlined and shaded")
        << QStringList {"-d", "5", "-s", "-c", "#c02020", "--background", "#000080", "--size", "333"}
        << FigureParameters {5, false, true, red} << QSize(333, 333) << navy;
    QTest::newRow("wide: a desktop's shape")
        << QStringList {"-d", "4", "-f", "-s", "--size", "480x270"}
        << FigureParameters {4, true, true, Qt::white} << QSize(480, 270) << QColor(Qt::black);
    QTest::newRow("tall, transparent")
        << QStringList {"-d", "3", "--size", "270x480", "--background", "transparent"}
        << FigureParameters {3, false, false, Qt::white} << QSize(270, 480) << clear;
    // 301 - 200 = 101 cannot be halved evenly. The test expects the odd column on the right: 50
    // columns before the square and 51 after it.
    QTest::newRow("sides an odd number apart, on a colour")
        << QStringList {"-d", "4", "-f", "-c", "teal", "--size", "301x200", "--background", "ivory"}
        << FigureParameters {4, true, false, teal} << QSize(301, 200) << ivory;
    // The shorter side is 16 here, so the figure fills a square of 16 x 16 halfway down, and the
    // remaining rows must be plain background.
    QTest::newRow("the narrowest and tallest")
        << QStringList {"-d", "2", "-f", "--size", "16x8192"} << FigureParameters {2, true, false, Qt::white}
        << QSize(16, 8192) << QColor(Qt::black);
    QTest::newRow("the widest and lowest")
        << QStringList {"-d", "2", "--size", "8192x16"} << FigureParameters {2, false, false, Qt::white}
        << QSize(8192, 16) << QColor(Qt::black);
}

void tst_Render::backgroundAndShape()
{
    QFETCH(QStringList, arguments);
    QFETCH(FigureParameters, parameters);
    QFETCH(QSize, size);
    QFETCH(QColor, background);

    const QString file = tool.path("star.png");
    const Run result = tool.run(arguments + QStringList {"-o", file});
    QVERIFY2(result.status == 0, result.err.constData());
    const QImage picture(file, "png");
    QCOMPARE(picture.size(), size);
    const bool transparent = background.alpha() == 0;
    // An alpha channel is expected only where the background is transparent. A picture on a colour
    // must come without one.
    QCOMPARE(picture.hasAlphaChannel(), transparent);

    // On black, as the model's pictures are; the figure's colours differ
    // from each row's background.
    const int side = std::min(size.width(), size.height());
    // For 480x270 the side is 270, and the square begins at column (480 - 270) / 2 = 105 in row 0.
    const QRect square(QPoint((size.width() - side) / 2, (size.height() - side) / 2), QSize(side, side));
    // The model's pictures stand on black, so the picture is rebuilt on black before it is
    // checked. One model thus serves every background.
    QImage onBlack(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            // On a colour, the whole pixel must be equal, its alpha included; rgb() always gives
            // an opaque value. On a transparent background the alpha alone decides, whatever
            // colour lies under it.
            const bool isBackground = transparent ? qAlpha(pixel) == 0 : pixel == background.rgb();
            if (transparent && qAlpha(pixel) != 0 && qAlpha(pixel) != 255)
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) is partly transparent: %3")
                                     .arg(x)
                                     .arg(y)
                                     .arg(qAlpha(pixel))));
            if (!square.contains(x, y) && !isBackground)
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2), outside the figure's square, is #%3")
                                     .arg(x)
                                     .arg(y)
                                     .arg(pixel, 8, 16, QLatin1Char('0'))));
            // Background pixels become black, and the others keep their colour with the alpha set
            // to 255, as an RGB32 image wants it.
            onBlack.setPixel(x, y, isBackground ? qRgb(0, 0, 0) : pixel | 0xff000000);
        }
    }
    // Only the square goes to the checker. The pixels outside it were already held to be
    // background one by one in the loop.
    const QString faults = check->faults(onBlack.copy(square), parameters);
    QVERIFY2(faults.isEmpty(), qPrintable(faults));
}

void tst_Render::rejectsBadInput_data()
{
    // Some words in the rows are signs to the test. DIR becomes the scratch directory, NO-OUTPUT
    // stops the test from adding an output file, and a row with neither that nor an -o of its own
    // is given star.png.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("named"); // what the message must name

    // Every range as the manual and --help state it.
    QTest::newRow("depth 0") << QStringList {"--depth",
        "0"} << "--depth must be a whole number from 1 to 7, or a range of them such as 1-7, not '0'";
    QTest::newRow("depth 8") << QStringList {"--depth", "8"}
                             << "from 1 to 7, or a range of them such as 1-7, not '8'";
    QTest::newRow("depth not a number") << QStringList {"--depth", "three"} << "'three'";
    QTest::newRow("depth a fraction") << QStringList {"--depth", "2.5"} << "'2.5'";
    QTest::newRow("depth without a value") << QStringList {"-o", "DIR/star.png", "--depth"} << "--depth";
    QTest::newRow("size 15") << QStringList {"--size", "15"}
                             << "--size must be a whole number from 16 to 65535, or two as WxH, not '15'";
    QTest::newRow("size 65536") << QStringList {"--size", "65536"}
                                << "from 16 to 65535, or two as WxH, not '65536'";
    // Joined with = so that -800 is clearly the value and cannot be read as an option.
    QTest::newRow("size negative") << QStringList {"--size=-800"} << "'-800'";
    // A whole number as written: the digits and nothing else.
    QTest::newRow("size with a space before") << QStringList {"--size", " 800"} << "' 800'";
    QTest::newRow("size with a space after") << QStringList {"--size", "800 "} << "'800 '";
    // The message must show the newline as a backslash and an n. Printed as it is, it would break
    // the message in two, and the test allows one line.
    QTest::newRow("size with a newline after: quoted on one line")
        << QStringList {"--size", "16\n"} << "'16\\n'";
    QTest::newRow("size with a plus sign") << QStringList {"--size", "+800"} << "'+800'";
    // These are digits in Unicode's eyes, and a check by character class would let them through.
    // Only 0 to 9 are allowed.
    QTest::newRow("size in other digits") << QStringList {"--size", "٨٠٠"} << "'٨٠٠'";
    // 4294968096 is 2^32 + 800, so a value cut down to 32 bits would pass as a good size of 800.
    QTest::newRow("size past what an int holds") << QStringList {"--size", "4294968096"} << "'4294968096'";
    QTest::newRow("size in hexadecimal") << QStringList {"--size", "0x320"} << "'0x320'";
    QTest::newRow("depth with a space before") << QStringList {"-d", " 2"} << "' 2'";
    QTest::newRow("depth with a plus sign") << QStringList {"-d", "+2"} << "'+2'";
    QTest::newRow("depth empty") << QStringList {"--depth="} << "--depth";
    QTest::newRow("colour unknown") << QStringList {"--color", "blurple"} << "'blurple'";
    QTest::newRow("colour short of a digit") << QStringList {"-c", "#12345"} << "'#12345'";
    QTest::newRow("colour empty") << QStringList {"--color="} << "--color";
    // QColor takes all of these; the manual allows none.
    QTest::newRow("colour of eight digits, not read as #aarrggbb")
        << QStringList {"-c", "#ff0000ff"} << "'#ff0000ff'";
    QTest::newRow("colour of eight digits, half transparent")
        << QStringList {"-c", "#ff000080"} << "'#ff000080'";
    QTest::newRow("colour of three digits") << QStringList {"-c", "#fff"} << "'#fff'";
    QTest::newRow("colour of nine digits") << QStringList {"-c", "#123456789"} << "'#123456789'";
    QTest::newRow("colour of twelve digits") << QStringList {"-c", "#123456789abc"} << "'#123456789abc'";
    QTest::newRow("colour name, a space after") << QStringList {"-c", "red "} << "'red '";
    QTest::newRow("colour name, a space before") << QStringList {"-c", " red"} << "' red'";
    QTest::newRow("colour name of two words") << QStringList {"-c", "dark red"} << "'dark red'";
    QTest::newRow("colour that draws nothing") << QStringList {"-c", "transparent"} << "'transparent'";
    QTest::newRow("colour name, a newline after: quoted on one line")
        << QStringList {"--color", "red\n"} << "'red\\n'";
    // The control character is quoted as \x01 in the message, so it does not reach the terminal as
    // it is.
    QTest::newRow("colour with a control character") << QStringList {"-c", "\x01red"} << "'\\x01red'";
    QTest::newRow("unknown option") << QStringList {"--sparkle"} << "sparkle";
    QTest::newRow("stray argument") << QStringList {"-d", "2", "extra"} << "'extra'";
    QTest::newRow("no output") << QStringList {"NO-OUTPUT"} << "-o";
    QTest::newRow("output in a missing directory") << QStringList {"-o", "DIR/missing/star.png"} << "missing";
    QTest::newRow("output is a directory") << QStringList {"-o", "DIR"} << "directory";
    // The test makes file.txt before each row, so this path runs through something that is a file
    // and not a directory.
    QTest::newRow("output under a regular file") << QStringList {"-o", "DIR/file.txt/star.png"} << "file.txt";
    // Read as UTF-8 the name would be two U+FFFD: another file.
    QTest::newRow("output named by bytes that are not UTF-8")
        << QStringList {"-o", "DIR/BYTES:\\xff\\xfe.svg"} << "'DIR/\\xff\\xfe.svg': it is not UTF-8 text";
    // Linux file systems such as ext4 and tmpfs take names of up to 255 bytes. 300 letters and
    // .svg make 304; in the next row 252 letters and .png make 256, just one too many.
    QTest::newRow("output name longer than the file system takes")
        << QStringList {"-o", "DIR/" + QString(300, 'a') + ".svg"} << "File name too long";
    // Its save file's name is cut to fit; the name itself does not.
    QTest::newRow("output name one byte too long")
        << QStringList {"-o", "DIR/" + QString(252, 'a') + ".png"} << "File name too long";
    QTest::newRow("output in a missing directory with a newline in its name: one line")
        << QStringList {"-o", "DIR/new\nline/star.png"} << "new\\nline";
    QTest::newRow("format unknown") << QStringList {"--format", "jpeg"} << "'jpeg'";
    QTest::newRow("format empty") << QStringList {"--format="} << "--format";
    QTest::newRow("format without a value") << QStringList {"-o", "DIR/star.svg", "--format"} << "--format";
    QTest::newRow("extension unknown") << QStringList {"-o", "DIR/star.jpg"} << "star.jpg";
    QTest::newRow("extension unknown: the message names the way out")
        << QStringList {"-o", "DIR/star.eps"} << "--format";
    QTest::newRow("format unknown, to standard output")
        << QStringList {"--format", "gif", "-o", "-"} << "'gif'";
    // The depth is checked alike for the formats that have no pixels.
    QTest::newRow("bad input with a vector format") << QStringList {"-d", "9", "-o", "DIR/star.svg"} << "'9'";
    QTest::newRow("width 15") << QStringList {"--size", "15x800"} << "'15x800'";
    QTest::newRow("height 65536") << QStringList {"--size", "800x65536"} << "'800x65536'";
    QTest::newRow("size of three sides") << QStringList {"--size", "16x16x16"} << "'16x16x16'";
    QTest::newRow("size without a height") << QStringList {"--size", "800x"} << "'800x'";
    QTest::newRow("size with a capital X") << QStringList {"--size", "800X600"} << "'800X600'";
    QTest::newRow("size with a star") << QStringList {"--size", "800*600"} << "'800*600'";
    QTest::newRow("background unknown") << QStringList {"--background", "blurple"} << "--background";
    QTest::newRow("background half transparent")
        << QStringList {"--background", "#ff000080"} << "'#ff000080'";
    QTest::newRow("background empty") << QStringList {"--background="} << "--background";
    // For colours the case of a name does not matter, but this word is not one of them, and
    // --background takes it in small letters only.
    QTest::newRow("background Transparent in capitals: only the word itself")
        << QStringList {"--background", "Transparent"} << "'Transparent'";
    // The parser's errors in the tool's own words, with a hint where a short
    // option or a spelling is a likely mix-up.
    QTest::newRow("an unknown option, as the tool says it")
        << QStringList {"--frobnicate"} << "hexagram-render: unknown option '--frobnicate'";
    QTest::newRow("a misspelt option: the one it likely means")
        << QStringList {"--colour", "red"} << "unknown option '--colour': did you mean '--color'?";
    QTest::newRow("a short option that is none: the long one it begins")
        << QStringList {"-b", "red"} << "unknown option '-b': did you mean '--background'?";
    // f and s are switches and q is not an option. The message must name the one letter at fault,
    // not the whole group.
    QTest::newRow("an unknown letter among short options") << QStringList {"-fqs"} << "unknown option '-q'";
    QTest::newRow("a long option without its value, last")
        << QStringList {"-o", "DIR/star.png", "--depth"} << "hexagram-render: '--depth' needs a value";
    QTest::newRow("a short option without its value, last")
        << QStringList {"-o", "DIR/star.png", "-c"} << "'-c' needs a value";
    // -s takes no value, so the 1600 is left as a stray argument. The message has to tie the two
    // together, because the number by itself would not explain the mix-up.
    QTest::newRow("-s taken for --size")
        << QStringList {"-s", "1600"}
        << "unexpected argument '1600': -s is --shade, which takes no value; "
           "did you mean '--size 1600'?";
    QTest::newRow("-f taken for --format") << QStringList {"-f", "svg"} << "did you mean '--format svg'?";
    QTest::newRow("a switch given a value")
        << QStringList {"--fill=yes"} << "'--fill' takes no value, not 'yes'";
    // The upper bound depends on the format, and 65535 is the PNG's. The message gives that
    // reason, since the same size is good for an SVG.
    QTest::newRow("a PNG past the most it takes") << QStringList {
        "--size", "70000"} << "from 16 to 65535, or two as WxH, not '70000' (the most a PNG takes)";
    // 200 inches at 96 dots each are 19200, so 19201 is the first size past the bound.
    QTest::newRow("a PDF page past 200 inches at 96 dpi")
        << QStringList {"--size", "19201", "-o", "DIR/star.pdf"} << "from 16 to 19200";
    // 1000000 is the bound for an SVG, which makes 1000001 the first size refused.
    QTest::newRow("an SVG past any size") << QStringList {"--size", "1000001", "-o", "DIR/star.svg"}
                                          << "from 16 to 1000000, or two as WxH, not '1000001'";
    QTest::newRow("dpi 0") << QStringList {"--dpi", "0"}
                           << "--dpi must be a whole number from 1 to 100000, not '0'";
    QTest::newRow("dpi a fraction") << QStringList {"--dpi", "299.5"} << "'299.5'";
    QTest::newRow("--like with an empty name")
        << QStringList {"--like", ""} << "cannot take the figure from '': no file is named";
    // "CLOSED-OUTPUT" runs the tool with its standard output closed, as
    // `>&-` leaves it: the next file opened would take its number.
    for (const char* format : {"png", "svg", "pdf"})
        QTest::addRow("standard output closed, %s", format) << QStringList {"CLOSED-OUTPUT", "--format",
            format, "-o", "-"} << "cannot write to standard output: it is closed";
    QTest::newRow("standard output closed, after a --like file is read") << QStringList {"CLOSED-OUTPUT",
        "--like", "DIR/like.svg", "-o", "-"} << "cannot write to standard output: it is closed";
}

void tst_Render::rejectsBadInput()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, named);

    // Made for every row, though only the one with an output under a regular file needs it. It is
    // there before the listing is taken, so it does not count as something the tool left behind.
    QFile existing(tool.path("file.txt"));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.close();
    const QStringList before = QDir(tool.scratchDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    // Both the arguments and the expected text are changed, since a message may quote a path.
    // QFETCH gives copies, so the table itself stays as it was.
    for (QString& argument : arguments)
        argument.replace("DIR", tool.scratchDir());
    named.replace("DIR", tool.scratchDir());
    // removeAll returns how many it took out, so this one call removes the sign and tells whether
    // it was there. The second half leaves alone a row that names its own output.
    if (arguments.removeAll("NO-OUTPUT") == 0 && !arguments.contains("-o"))
        arguments << "-o" << tool.path("star.png");
    const bool closedOutput = arguments.removeAll("CLOSED-OUTPUT") > 0;
    // The file to copy from is drawn only for the row that names it, by a run that must succeed.
    // This has to come before the listing below.
    if (arguments.contains(tool.path("like.svg"))) {
        const Run made = tool.run({"-d", "2", "-o", tool.path("like.svg")});
        QVERIFY2(made.status == 0, made.err.constData());
    }
    // Taken after all of the test's own files are made, so that any difference after the run is
    // the tool's doing.
    const QStringList present = QDir(tool.scratchDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    // "BYTES:" marks an argument whose \\xNN are bytes, handed on by the shell.
    const bool bytes = std::any_of(arguments.cbegin(), arguments.cend(),
        [](const QString& argument) { return argument.contains("BYTES:"); });
    // The arguments as raw bytes. The BYTES: mark is taken out first and the escapes are then
    // decoded, since a QString could not carry FF or FE to the tool.
    QList<QByteArray> raw;
    for (const QString& argument : arguments)
        raw << bytesOf(QString(argument).remove("BYTES:"));
    // The shell is used only where it is needed, for raw bytes or for a closed standard output.
    // Other rows start the tool directly, so no quoting comes between the row and the tool.
    const Run result = bytes || closedOutput
        ? tool.runInShell({}, raw, closedOutput ? QStringLiteral(">&-") : QString())
        : tool.run(arguments);
    QCOMPARE(result.status, 2);
    // A refusal must not put anything on standard output, where a caller might take it for a
    // picture.
    QVERIFY(result.out.isEmpty());
    const QList<QByteArray> lines = result.err.trimmed().split('\n');
    QVERIFY2(lines.size() == 1, result.err.constData());
    QVERIFY2(lines.front().startsWith("hexagram-render: "), result.err.constData());
    QVERIFY2(lines.front().contains(named.toUtf8()), result.err.constData());
    // The same names as before the run: no picture was begun, and no directory was made on the way
    // to one.
    QCOMPARE(QDir(tool.scratchDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), present);
}

void tst_Render::decodersAgree_data()
{
    QTest::addColumn<QStringList>("arguments");

    // The rows run from a large picture packed in many strips down to one that fits in a single
    // strip, so that the joints between strips are decoded as well.
    QTest::newRow("the deepest figure, filled and shaded, in many strips")
        << QStringList {"-d", "7", "-f", "-s", "--size", "2048"};
    QTest::newRow("outlined at an odd size") << QStringList {"-d", "5", "-c", "#264b87", "--size", "1001"};
    QTest::newRow("the smallest picture, one strip") << QStringList {"-d", "2", "-f", "--size", "16"};
}

// Qt's reader and ImageMagick's, two decoders that share no code, see the
// same pixels, and pngcheck finds nothing wrong with the file.
void tst_Render::decodersAgree()
{
    QFETCH(QStringList, arguments);
    const QString pngcheck = QStandardPaths::findExecutable("pngcheck");
    const QString convert = QStandardPaths::findExecutable("convert");
    if (pngcheck.isEmpty() || convert.isEmpty())
        QSKIP("pngcheck or ImageMagick's convert is not installed");

    const QString file = tool.path("star.png");
    const Run result = tool.run(arguments + QStringList {"-o", file});
    QVERIFY2(result.status == 0, result.err.constData());
    // With -q pngcheck speaks only of faults, and it does so on standard output, which is why the
    // message shows that stream.
    const Run checked = runProgram(pngcheck, {"-q", file});
    QVERIFY2(checked.status == 0, checked.out.constData());

    // RGB888 holds three bytes a pixel, red, green and blue in that order, which is also what
    // convert writes for rgb:.
    const QImage picture = QImage(file, "png").convertToFormat(QImage::Format_RGB888);
    QVERIFY(!picture.isNull());
    QByteArray byQt;
    // The rows are copied one by one because QImage pads each to a multiple of four bytes. At 1001
    // pixels a row holds 3003 bytes of colour but takes 3004, and the padding must not enter the
    // comparison.
    for (int y = 0; y < picture.height(); ++y)
        byQt.append(reinterpret_cast<const char*>(picture.constScanLine(y)), qsizetype(picture.width()) * 3);
    const Run byImageMagick = runProgram(convert, {file, "rgb:-"});
    QVERIFY2(byImageMagick.status == 0, byImageMagick.err.constData());
    // The sizes are compared first, as a difference there prints two short numbers. The bytes are
    // then compared without printing megabytes of them.
    QCOMPARE(byImageMagick.out.size(), byQt.size());
    QVERIFY(byImageMagick.out == byQt);
}

void tst_Render::pngStaysWithinItsSizeAndChunks_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<qint64>("bytes"); // the picture's size when it was last made smaller

    // Pictures where each part of the encoder shows: the dictionary each
    // strip takes from the one before (many strips of little, over 1 %
    // without it), and the choice of each row's filter (a wrong cost, a
    // filter left out or a tie broken the other way, 2 to 12 %). Where the
    // encoder gets better, lower the figures to the new sizes; the record's
    // text counts too (the last row's grew by the print size in it).
    QTest::newRow("depth 1 outlined, 2048 px, 49 strips")
        << QStringList {"-d", "1", "--size", "2048"} << qint64(18291);
    QTest::newRow("depth 2 filled, 4096 px, 196 strips")
        << QStringList {"-d", "2", "-f", "--size", "4096"} << qint64(71483);
    QTest::newRow("depth 5 outlined, 2048 px") << QStringList {"-d", "5", "--size", "2048"} << qint64(42870);
    QTest::newRow("depth 7 filled and shaded, 2048 px")
        << QStringList {"-d", "7", "-f", "-s", "--size", "2048"} << qint64(99366);
    QTest::newRow("depth 6 in blue, 300 px, one strip")
        << QStringList {"-d", "6", "-c", "#264b87", "--size", "300"} << qint64(3301);
}

// A PNG grows by no more than 1 % over its size today, and holds the chunks
// it should, in order, as pngcheck reads them: the header, the density of
// 96 dpi (3780 pixels a metre, which Qt and most viewers read as such), the
// title, the software and the description (the picture's options), the data
// in one chunk a strip, and the end.
void tst_Render::pngStaysWithinItsSizeAndChunks()
{
    QFETCH(QStringList, arguments);
    QFETCH(qint64, bytes);

    const QString file = tool.path("star.png");
    const Run result = tool.run(arguments + QStringList {"-o", file});
    QVERIFY2(result.status == 0, result.err.constData());
    const qint64 size = QFileInfo(file).size();
    // Whole numbers stand in for the percentage. For 18291 bytes the product on the right is
    // 1847391, so 18473 bytes still pass and 18474 do not.
    QVERIFY2(size * 100 <= bytes * 101,
        qPrintable(QStringLiteral("%1 bytes, %2 % more than %3")
                       .arg(size)
                       .arg(100.0 * (size - bytes) / bytes)
                       .arg(bytes)));

    const QString pngcheck = QStandardPaths::findExecutable("pngcheck");
    if (pngcheck.isEmpty())
        QSKIP("pngcheck is not installed");
    const Run checked = runProgram(pngcheck, {"-v", file});
    QVERIFY2(checked.status == 0, checked.out.constData());
    // The option makes ^ and $ match at every line of the listing. The three groups are the
    // chunk's type, its length and the rest of the line, which for a text chunk is its keyword.
    static const QRegularExpression chunk(
        QStringLiteral(R"(^  chunk (\w{4}) at offset 0x[0-9a-f]+, length (\d+)(.*)$)"),
        QRegularExpression::MultilineOption);
    QStringList order;
    QString density;
    for (auto match = chunk.globalMatch(QString::fromLatin1(checked.out)); match.hasNext();) {
        const QRegularExpressionMatch each = match.next();
        if (each.captured(1) == QLatin1String("pHYs"))
            density = each.captured(3);
        // Text chunks all have the same type, so they are listed by keyword. That lets the order
        // below tell the title, the software and the description apart.
        const QString name = each.captured(1) == QLatin1String("tEXt") ? each.captured(3) : each.captured(1);
        // Data chunks in a row count as one, because their number changes with the picture's
        // height. Any other chunk that came twice would be listed twice, and the comparison would
        // fail.
        if (order.isEmpty() || order.constLast() != name || name != QLatin1String("IDAT"))
            order << name;
    }
    QCOMPARE(order,
        QStringList({"IHDR", "pHYs", ", keyword: Title", ", keyword: Software", ", keyword: Description",
            "IDAT", "IEND"}));
    // 96 / 0.0254 = 3779.5 pixels a metre, rounded to 3780.
    QCOMPARE(density, QStringLiteral(": 3780x3780 pixels/meter (96 dpi)"));
    // Every row gives --size with a single number after it, so the value can be read from the
    // arguments.
    const int side = arguments.at(arguments.indexOf("--size") + 1).toInt();
    QVERIFY2(checked.out.contains(
                 QStringLiteral("%1 x %1 image, 24-bit RGB, non-interlaced").arg(side).toLatin1()),
        checked.out.constData());
}

void tst_Render::writesANamedPipeOnceItIsRead_data()
{
    QTest::addColumn<QString>("format");
    QTest::newRow("png") << "png";
    QTest::newRow("svg") << "svg";
}

// As `cat > pipe` does: the tool waits, after drawing, until a reader comes,
// then writes the very file it writes to a regular one. The reader here
// never waits itself: it polls, so that a tool that never opens the pipe
// fails the case instead of hanging it.
void tst_Render::writesANamedPipeOnceItIsRead()
{
    QFETCH(QString, format);
    const QString pipe = tool.path(QStringLiteral("pipe"));
    QVERIFY(::mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0);
    // The pipe's name has no extension, so the format is given. The same options are used again
    // for the reference file.
    const QStringList options = {"-d", "5", "-f", "--format", format};
    QProcess process;
    process.setProcessEnvironment(tool.environment());
    // Started without waiting for its end, since the test itself must be the reader that the tool
    // is waiting for.
    process.start(RenderTool::program(), options + QStringList {"-o", pipe});
    QVERIFY(process.waitForStarted());
    // Not read yet: the tool waits for its reader, and does not give up.
    QTest::qWait(1000);
    QCOMPARE(process.state(), QProcess::Running);

    // With O_NONBLOCK this open returns at once even if no writer is there. A reader on the pipe
    // is also what lets the tool's own open go on.
    const int fd = ::open(QFile::encodeName(pipe).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    QVERIFY(fd >= 0);
    QByteArray read;
    QElapsedTimer waited;
    waited.start();
    // A reader sees the end only once a writer has come and gone.
    for (bool ended = false; !ended && waited.elapsed() < childRunLimit;) {
        // The wait is cut into pieces of 100 ms, so that the loop gets back to its time limit even
        // when nothing ever arrives.
        pollfd ready {fd, POLLIN, 0};
        if (::poll(&ready, 1, 100) <= 0)
            continue;
        std::array<char, 65536> buffer {};
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got > 0)
            read.append(buffer.data(), got);
        // A read of 0 bytes alone does not mean the end: a non-blocking reader gets it as well
        // while no writer has opened the pipe. POLLHUP is set only after a writer has been there
        // and closed it.
        ended = got == 0 && (ready.revents & POLLHUP);
    }
    ::close(fd);
    // The tool's end is awaited only after the pipe is drained, since a full pipe would hold the
    // tool in its write.
    QVERIFY2(process.waitForFinished(childRunLimit), "hexagram-render did not end once its pipe was read");
    QCOMPARE(process.exitCode(), 0);
    QCOMPARE(process.readAllStandardError(), QByteArray());

    const QString file = tool.path(QStringLiteral("star.") + format);
    // Drawn with the same options to a regular file, so that the kind of output is the only
    // difference between the two runs.
    const Run reference = tool.run(options + QStringList {"-o", file});
    QVERIFY2(reference.status == 0, reference.err.constData());
    QFile written(file);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QVERIFY2(read == written.readAll(),
        qPrintable(QStringLiteral("%1 bytes read from the pipe").arg(read.size())));
}

void tst_Render::aFailedWriteFailsCleanly_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("toStandardOutput");

    // /dev/full has no extension, so the rows for SVG and PDF name their format.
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

    QProcess process;
    process.setProcessEnvironment(tool.environment());
    // Joins the tool's standard output to the device, as > /dev/full in a shell would. The message
    // still arrives, since standard error is separate.
    if (toStandardOutput)
        process.setStandardOutputFile("/dev/full");
    process.start(RenderTool::program(), QStringList {"-d", "3"} + arguments);
    QVERIFY2(process.waitForFinished(childRunLimit), "hexagram-render did not end");
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    // Status 1 and not 2: the options were good, and it is the write that failed.
    QCOMPARE(process.exitCode(), 1);
    const QByteArray err = process.readAllStandardError();
    const QList<QByteArray> lines = err.trimmed().split('\n');
    QVERIFY2(lines.size() == 1 && lines.front().startsWith("hexagram-render: cannot write"), err.constData());
    // The system's own words for ENOSPC, which is what the device answers to every write.
    QVERIFY2(lines.front().contains("No space left on device"), err.constData());
}

void tst_Render::aFailedWriteKeepsTheOldFile_data()
{
    QTest::addColumn<QString>("format");
    // "full disk", "file size limit" (ulimit -f), or the system call that
    // fails once everything is written: "fsync", "close" or "rename".
    QTest::addColumn<QString>("fault");

    for (const char* format : {"png", "svg", "pdf"}) {
        // Each format meets each fault, 15 rows in all, since the formats are written by different
        // code but must end the same way.
        for (const char* fault : {"full disk", "file size limit", "fsync", "close", "rename"})
            QTest::addRow("%s, %s", format, fault) << format << fault;
    }
}

// The old picture stays, byte for byte, with nothing beside it; the line
// gives the system's reason. A sync or a rename that fails comes after
// every byte was written without a complaint.
void tst_Render::aFailedWriteKeepsTheOldFile()
{
    QFETCH(QString, format);
    QFETCH(QString, fault);
    const bool fullDisk = fault == QLatin1String("full disk");
    if (fullDisk && !noSmallDisk.isEmpty())
        QSKIP(qPrintable(QStringLiteral("no small disk to fill: ") + noSmallDisk));

    // The small disk stays mounted for the whole run, so an earlier row's picture and filler are
    // still on it. They are removed first, or there would be no room for the old picture.
    QDir dir(fullDisk ? smallDisk.path() : tool.scratchDir());
    for (const QString& name : dir.entryList(QDir::Files))
        QVERIFY(dir.remove(name));
    const QString file = dir.filePath(QStringLiteral("star.") + format);
    const Run first = tool.run({"-d", "2", "-o", file});
    QVERIFY2(first.status == 0, first.err.constData());
    QFile picture(file);
    QVERIFY(picture.open(QIODevice::ReadOnly));
    // Read before the fault is staged. These bytes are what the file must still hold at the end.
    const QByteArray old = picture.readAll();
    picture.close();

    Run result;
    QByteArray reason;
    if (fullDisk) {
        QFile filler(dir.filePath(QStringLiteral("filler")));
        // Unbuffered, so each write goes straight to the system and the full disk shows in its
        // result. A buffer would take the block and fail only later.
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'x');
        // Writes 4 KiB at a time until a write takes nothing. The disk holds 16 such blocks at
        // most, so this ends soon.
        while (filler.write(block) > 0) { }
        filler.close();
        // Small enough to sit whole in a write buffer until the file is closed.
        result = tool.run({"-d", "1", "-c", "red", "-o", file});
        reason = "No space left on device";
    } else if (fault == QLatin1String("file size limit")) {
        // A few KiB let the tool start and open its file but not finish a filled figure of depth
        // 6. Past the limit the system also sends SIGXFSZ, which ends a process by default; the
        // row asks for an orderly message and status 1 instead.
        result = tool.runInShell(QStringLiteral("ulimit -f 4"), {"-d", "6", "-f", "-o", file.toUtf8()});
        reason = "File too large";
    } else {
        // Depth 1 in red looks nothing like the old picture at depth 2 in white, so a file that
        // was replaced after all cannot pass for the old one.
        result = runProgram(
            RenderTool::program(), {"-d", "1", "-c", "red", "-o", file}, withFailingCall(tool, fault));
        reason = "Input/output error";
    }
    // Listed right after the run, so that it shows what the tool itself left.
    const QStringList after = dir.entryList(QDir::Files);

    QCOMPARE(result.status, 1);
    const QList<QByteArray> lines = result.err.trimmed().split('\n');
    QVERIFY2(lines.size() == 1 && lines.front().startsWith("hexagram-render: cannot write"),
        result.err.constData());
    QVERIFY2(lines.front().contains(reason), result.err.constData());
    // Opened anew by its name, so it reads whatever has that name now. A file renamed over the old
    // one would be noticed.
    QVERIFY(picture.open(QIODevice::ReadOnly));
    QVERIFY2(picture.readAll() == old, "the old picture was changed");
    QStringList expected {QFileInfo(file).fileName()};
    // The filler is the test's own and comes before star in the sorted listing.
    if (fullDisk)
        expected.prepend(QStringLiteral("filler"));
    QCOMPARE(after, expected);
}

// A file its owner made read-only stays as it is, though the folder would
// let a new file be renamed over it. Root may write any file, so as root
// the tool runs as nobody, in a folder nobody owns.
void tst_Render::aReadOnlyFileIsKept()
{
    const QString file = tool.path(QStringLiteral("star.svg"));
    const QByteArray old("the old picture");
    {
        // The scope closes the file, and so writes it out, before its permissions are taken away.
        QFile existing(file);
        QVERIFY(existing.open(QIODevice::WriteOnly) && existing.write(old) == old.size());
    }
    QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    Run result;
    // Permission bits do not hold root back, so a run as root would prove nothing here. The tool
    // is then started as another user.
    if (::geteuid() == 0) {
        const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
        if (setpriv.isEmpty())
            QSKIP("running as root, without setpriv to run the tool as another user");
        constexpr uid_t nobody = 65534;
        // The new user gets the folder as well as the file. The folder alone would allow a rename
        // over the picture, so the file's own mode is the one thing that can stop the tool.
        QVERIFY(::chown(QFile::encodeName(tool.scratchDir()).constData(), nobody, nobody) == 0);
        QVERIFY(::chown(QFile::encodeName(file).constData(), nobody, nobody) == 0);
        // The groups are cleared too, as the process would otherwise keep root's supplementary
        // ones.
        result = runProgram(setpriv,
            {"--reuid=65534", "--regid=65534", "--clear-groups", RenderTool::program(), "-o", file},
            tool.environment());
    } else {
        result = tool.run({"-o", file});
    }
    // Status 2, as for a bad option: the output is refused before anything is written.
    QCOMPARE(result.status, 2);
    const QList<QByteArray> lines = result.err.trimmed().split('\n');
    QVERIFY2(lines.size() == 1 && lines.front().contains("Permission denied"), result.err.constData());
    QFile kept(file);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), old);
    // Hidden names are listed too, so a save file that was started and left would be found.
    QCOMPARE(QDir(tool.scratchDir()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList {"star.svg"});
}

void tst_Render::smoothEdgesAreTheSameWhereverTheRowsAre_data()
{
    QTest::addColumn<QStringList>("figure");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("shift"); // rows the taller picture moves the figure down

    // The width of 800 is the shorter side and sets the figure's size. Extra height only moves the
    // figure down, which is what the test makes use of.
    QTest::newRow("outlined, depth 7, a row down") << QStringList {"-d", "7"} << QSize(800, 1000) << 1;
    QTest::newRow("outlined, depth 7, 16 rows down") << QStringList {"-d", "7"} << QSize(800, 1000) << 16;
    QTest::newRow("filled and shaded, depth 7, 31 rows down")
        << QStringList {"-d", "7", "-f", "-s"} << QSize(800, 1000) << 31;
}

// The figure drawn with smooth edges in a picture taller by twice `shift`
// rows is the same figure, `shift` rows lower: the picture is drawn in
// bands, and where a band leaves out a triangle just above or below it, the
// fringe of that triangle's edge is missing at the border.
void tst_Render::smoothEdgesAreTheSameWhereverTheRowsAre()
{
    QFETCH(QStringList, figure);
    QFETCH(QSize, size);
    QFETCH(int, shift);

    std::array<QImage, 2> pictures;
    for (int i = 0; i < 2; ++i) {
        const QString file = tool.path(QStringLiteral("star%1.png").arg(i));
        // For i = 0 this is the plain size. For i = 1 and a shift of 16 it is 800x1032: of the 32
        // added rows half go above the centred figure, which moves it down by 16.
        const QString given = QStringLiteral("%1x%2").arg(size.width()).arg(size.height() + 2 * shift * i);
        const Run run = tool.run(figure + QStringList {"--smooth", "--size", given, "-o", file});
        QVERIFY2(run.status == 0, run.err.constData());
        pictures.at(size_t(i)) = QImage(file).convertToFormat(QImage::Format_RGB32);
        QVERIFY(!pictures.at(size_t(i)).isNull());
    }
    int worst = 0;
    QPoint where;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            // Row y of the first picture is row y + shift of the second. The second has 2 * shift
            // rows more, so the index stays inside it.
            const QRgb a = pictures[0].pixel(x, y), b = pictures[1].pixel(x, y + shift);
            // The largest difference among the three colours counts, so a fault in one channel is
            // not averaged away.
            const int difference = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                std::abs(qBlue(a) - qBlue(b))});
            if (difference > worst) {
                // The place is kept with the worst difference, so the message points at the row
                // where the bands do not agree.
                worst = difference;
                where = QPoint(x, y);
            }
        }
    }
    // The coordinates differ in their last bits, and so may a pixel's
    // coverage, by a step or two of 255.
    QVERIFY2(worst <= 3,
        qPrintable(
            QStringLiteral("pixels differ by %1 at (%2, %3)").arg(worst).arg(where.x()).arg(where.y())));
}

void tst_Render::theFileGetsItsPermissions_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("before"); // the old file's mode, or -1 where there is none
    QTest::addColumn<QString>("umask");
    QTest::addColumn<bool>("unnamed"); // where the file system makes unnamed files
    QTest::addColumn<int>("after");

    for (const bool unnamed : {true, false}) {
        const char* how = unnamed ? "" : ", with no unnamed files";
        // The modes are octal. A new file gets 0666 less the bits of the umask: 022 leaves 0644,
        // 027 leaves 0640 and 077 leaves 0600.
        QTest::addRow("a new file, umask 022%s", how) << "svg" << -1 << "022" << unnamed << 0644;
        QTest::addRow("a new file, umask 027%s", how) << "pdf" << -1 << "027" << unnamed << 0640;
        QTest::addRow("a new file, umask 077%s", how) << "png" << -1 << "077" << unnamed << 0600;
        // The file it replaces keeps its mode, whatever the umask.
        QTest::addRow("a file of 0640 replaced, umask 022%s", how)
            << "svg" << 0640 << "022" << unnamed << 0640;
        QTest::addRow("a file of 0604 replaced, umask 077%s", how)
            << "png" << 0604 << "077" << unnamed << 0604;
        // An old file keeps even its execute bits, which a picture made anew would not get.
        QTest::addRow("a file of 0755 replaced, umask 022%s", how)
            << "pdf" << 0755 << "022" << unnamed << 0755;
    }
}

// The picture's file has the permissions its new file would have, as the
// umask says, or those of the file it replaces.
void tst_Render::theFileGetsItsPermissions()
{
    QFETCH(QString, format);
    QFETCH(int, before);
    QFETCH(QString, umask);
    QFETCH(bool, unnamed);
    QFETCH(int, after);
    // Only the rows that want unnamed files depend on the file system. The others have the shim
    // refuse them, so they run anywhere.
    if (unnamed && !makesUnnamedFiles(tool.scratchDir()))
        QSKIP("the scratch directory's file system makes no unnamed files (O_TMPFILE)");

    const QString file = tool.path(QStringLiteral("star.") + format);
    if (before >= 0) {
        QFile old(file);
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("the old picture") > 0);
        old.close();
        // chmod sets the mode exactly, while the mode given when a file is created would be cut by
        // the test's own umask.
        QCOMPARE(::chmod(QFile::encodeName(file).constData(), mode_t(before)), 0);
    }
    // The umask is set in the shell that then runs the tool, so the test process keeps its own.
    QString prelude = QStringLiteral("umask ") + umask;
    // The shim fails the making of unnamed files, so the tool has to take its other way even where
    // the file system offers them. Both ways must end in the same modes.
    if (!unnamed)
        prelude += QStringLiteral("\nexport LD_PRELOAD='%1' HEXAGRAM_FAILING_CALL=tmpfile")
                       .arg(QStringLiteral(HEXAGRAM_FAILING_CALLS));
    const Run run = tool.runInShell(prelude, {"-d", "2", "-o", QFile::encodeName(file)});
    QVERIFY2(run.status == 0, run.err.constData());
    struct stat status
    {
    };
    QCOMPARE(::stat(QFile::encodeName(file).constData(), &status), 0);
    // The mask keeps the permission bits and drops the file's type. Compared as octal text, a
    // failure reads as 644 against 600 and not as decimal numbers.
    QCOMPARE(QString::number(status.st_mode & 07777, 8), QString::number(after, 8));
    QCOMPARE(QDir(tool.scratchDir()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList {QFileInfo(file).fileName()});
}

// A name as long as the file system takes is written; one byte more is
// refused (rejectsBadInput).
void tst_Render::aNameOfTheLongestLengthIsWritten()
{
    // Asks the file system for its limit instead of assuming one. Where it is 255, the name is 251
    // letters and .svg.
    const long longest = ::pathconf(QFile::encodeName(tool.scratchDir()).constData(), _PC_NAME_MAX);
    // Also catches the -1 that pathconf returns when it fails or there is no limit.
    QVERIFY(longest > 4);
    const QString file = tool.path(QString(int(longest) - 4, QLatin1Char('a')) + QStringLiteral(".svg"));
    const Run run = tool.run({"-d", "2", "-o", file});
    QVERIFY2(run.status == 0, run.err.constData());
    QVERIFY(QFileInfo(file).isFile());
}

void tst_Render::symbolicLinks_data()
{
    QTest::addColumn<QStringList>("links"); // each "name>target", made in order
    QTest::addColumn<QString>("written"); // the file the picture goes to, or none: refused

    // The output is star.svg in every row, so the first link of each row bears that name.
    QTest::newRow("a link to a file") << QStringList {"star.svg>real.svg"} << "real.svg";
    QTest::newRow("a chain of links") << QStringList {"star.svg>b.svg", "b.svg>real.svg"} << "real.svg";
    QTest::newRow("a link into a folder") << QStringList {"star.svg>folder/real.svg"} << "folder/real.svg";
    QTest::newRow("a link to a name with no file yet") << QStringList {"star.svg>new.svg"} << "new.svg";
    QTest::newRow("a chain to a name with no file yet")
        << QStringList {"star.svg>b.svg", "b.svg>new.svg"} << "new.svg";
    QTest::newRow("a loop of two") << QStringList {"star.svg>b.svg", "b.svg>star.svg"} << "";
    QTest::newRow("a link to itself") << QStringList {"star.svg>star.svg"} << "";
    // star.svg is not itself part of the loop between b.svg and c.svg, so looking only for a way
    // back to the first name would not find it.
    QTest::newRow("a link into a loop") << QStringList {"star.svg>b.svg", "b.svg>c.svg", "c.svg>b.svg"} << "";
}

// A link is written through to the file it ends in, as an editor saves
// through one, and stays a link; a loop names no file: one line, status 1,
// every link as it was.
void tst_Render::symbolicLinks()
{
    QFETCH(QStringList, links);
    QFETCH(QString, written);

    const QDir dir(tool.scratchDir());
    // Both targets exist with old content in every row, so a picture written to the wrong one
    // shows as a change.
    QVERIFY(dir.mkdir(QStringLiteral("folder")));
    const QByteArray old("the old picture");
    for (const QString& name : {QStringLiteral("real.svg"), QStringLiteral("folder/real.svg")}) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(old) == old.size());
    }
    // A map, so its keys come out sorted and each link can be compared with its target after the
    // run.
    QMap<QString, QString> made;
    for (const QString& link : links) {
        const QStringList ends = link.split(QLatin1Char('>'));
        made[ends[0]] = ends[1];
        // The target is stored as given, relative to the folder the link is in. It therefore
        // resolves inside the scratch directory, wherever the tool is started.
        QCOMPARE(
            ::symlink(QFile::encodeName(ends[1]).constData(), QFile::encodeName(dir.filePath(ends[0]))), 0);
    }
    const Run run = tool.run({"-d", "3", "-o", dir.filePath(QStringLiteral("star.svg"))});
    // Checked before the outcome is looked at, since it holds for success and refusal alike. A
    // link replaced by a regular file has no target any more and fails here.
    for (auto link = made.cbegin(); link != made.cend(); ++link)
        QCOMPARE(QFile::symLinkTarget(dir.filePath(link.key())), dir.absoluteFilePath(link.value()));
    if (written.isEmpty()) {
        QCOMPARE(run.status, 1);
        const QList<QByteArray> lines = run.err.trimmed().split('\n');
        QVERIFY2(lines.size() == 1 && lines.front().startsWith("hexagram-render: cannot write")
                && lines.front().contains("Too many levels of symbolic links"),
            run.err.constData());
    } else {
        QVERIFY2(run.status == 0, run.err.constData());
        QFile file(dir.filePath(written));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The title says depth 3, so the new picture went to this file and the old content is
        // gone.
        QVERIFY(file.readAll().contains("Hexagram fractal, depth 3"));
    }
    for (const QString& name : {QStringLiteral("real.svg"), QStringLiteral("folder/real.svg")}) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Both files must stay as they were, except the one this row writes to. With new.svg or a
        // loop, neither may change.
        if (name != written)
            QCOMPARE(file.readAll(), old);
    }
    // The folder is not listed, since only files are asked for. QDir::System is needed for the
    // loops: a link that leads to no file is counted there and would otherwise be left out.
    QStringList expected = made.keys() << QStringLiteral("real.svg");
    if (written == QLatin1String("new.svg"))
        expected << written;
    expected.sort();
    QCOMPARE(dir.entryList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name), expected);
}

void tst_Render::aStoppedWriteLeavesNothingBeside_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("signal");
    QTest::addColumn<bool>("unnamed"); // where the file system makes unnamed files

    for (const char* format : {"png", "svg", "pdf"}) {
        for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
            // sigabbrev_np gives the name without its prefix, so a row reads "png, TERM".
            QTest::addRow("%s, %s", format, sigabbrev_np(signal)) << format << signal << true;
            QTest::addRow("%s, %s, with no unnamed files", format, sigabbrev_np(signal))
                << format << signal << false;
        }
        // Only an unnamed file can be removed after SIGKILL: by the kernel.
        QTest::addRow("%s, KILL", format) << format << int(SIGKILL) << true;
    }
}

// A signal that ends the tool while the new file is being synced, the
// longest step, leaves the old file as it was and nothing beside it, and
// the tool ends by that signal.
void tst_Render::aStoppedWriteLeavesNothingBeside()
{
    QFETCH(QString, format);
    QFETCH(int, signal);
    QFETCH(bool, unnamed);
    if (unnamed && !makesUnnamedFiles(tool.scratchDir()))
        QSKIP("the scratch directory's file system makes no unnamed files (O_TMPFILE)");

    const QString file = tool.path(QStringLiteral("star.") + format);
    const QByteArray old("the old picture");
    {
        QFile existing(file);
        QVERIFY(existing.open(QIODevice::WriteOnly) && existing.write(old) == old.size());
    }
    // The file that tells of the waiting lies outside the scratch directory, whose listing must
    // hold the picture and nothing else.
    const QTemporaryDir elsewhere;
    const QString waiting = elsewhere.filePath(QStringLiteral("waiting"));
    // The tool is to wait in its sync, so that the signal meets it with the new file written but
    // not yet in place. Without that, the signal might come before or after the moment of
    // interest.
    QProcessEnvironment env = withFailingCall(
        tool, unnamed ? QStringLiteral("fsync-wait") : QStringLiteral("fsync-wait,tmpfile"));
    // The test takes the appearance of this file as the sign that the tool has reached its sync.
    env.insert(QStringLiteral("HEXAGRAM_FSYNC_WAITING"), waiting);
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(RenderTool::program(), {"-d", "4", "-o", file});
    QVERIFY(process.waitForStarted());
    // Also stops waiting when the tool has ended, so that an early failure is reported at once,
    // with its message, and not after the full time limit.
    QTRY_VERIFY_WITH_TIMEOUT(
        QFile::exists(waiting) || process.state() == QProcess::NotRunning, childRunLimit);
    QVERIFY2(process.state() == QProcess::Running, process.readAllStandardError().constData());
    QCOMPARE(::kill(pid_t(process.processId()), signal), 0);
    if (!process.waitForFinished(childRunLimit)) {
        // Ended by force before the row fails, so that no process is left waiting in its sync.
        process.kill();
        QFAIL("the tool did not end on the signal");
    }
    // CrashExit is what QProcess reports for a process ended by a signal, and the exit code is
    // then the signal's number. A tool that tidied up and simply exited would not pass.
    QCOMPARE(process.exitStatus(), QProcess::CrashExit);
    QCOMPARE(process.exitCode(), signal);
    QCOMPARE(QDir(tool.scratchDir())
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
        QStringList {QFileInfo(file).fileName()});
    QFile kept(file);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), old);
}

void tst_Render::withinAMemoryLimit_data()
{
    // The output must be the last argument of a row and is a bare name. The test turns it into a
    // path in the scratch directory.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<qint64>("mebibytes"); // the limit on the address space, as ulimit -v sets it
    QTest::addColumn<QString>("outcome"); // "written", "too little", or "either"

    // What is too little is told before any drawing starts; the picture
    // is drawn and compressed a few bands at a time, never held whole.
    const QStringList deepest = {"-d", "7", "-f", "-s", "--size", "8192"};
    QTest::newRow("PNG, 800 px, 100 MiB: too little for the bands")
        << QStringList {"-d", "7", "-o", "star.png"} << qint64(100) << "too little";
    QTest::newRow("PNG, 800 px, 300 MiB")
        << QStringList {"-d", "7", "-o", "star.png"} << qint64(300) << "written";
    // "either" is for limits near what the run needs, where the outcome may differ between
    // machines. The test then only asks that whichever comes is orderly.
    QTest::newRow("PNG, 8192 px, 200 MiB: at about what the threads take")
        << deepest + QStringList {"-o", "star.png"} << qint64(200) << "either";
    QTest::newRow("PNG, 8192 px, 400 MiB")
        << deepest + QStringList {"-o", "star.png"} << qint64(400) << "written";
    QTest::newRow("PNG, 8192 px, 1 GiB")
        << deepest + QStringList {"-o", "star.png"} << qint64(1024) << "written";
    QTest::newRow("PNG, 8192 px, 2 GiB")
        << deepest + QStringList {"-o", "star.png"} << qint64(2048) << "written";
    QTest::newRow("PNG, 8192 px, 4 GiB")
        << deepest + QStringList {"-o", "star.png"} << qint64(4096) << "written";
    // A poster whose whole frame alone would be 4 GiB, and the largest PNG
    // side, in a limit a tenth of that: the bands are all it holds.
    QTest::newRow("PNG, 32768 px, 300 MiB: a whole frame would take 4 GiB") << QStringList {"-d", "7", "-f",
        "-s", "--size", "32768", "-o", "star.png"} << qint64(300) << "written";
    QTest::newRow("PNG, 65535 x 256 px, 300 MiB")
        << QStringList {"-d", "6", "--size", "65535x256", "-o", "star.png"} << qint64(300) << "written";
    // Three frames, for depths 5 to 7, would take 768 MiB if they were held whole, well over twice
    // the limit.
    QTest::newRow("animated PNG, 8192 px, 300 MiB: each frame in bands")
        << QStringList {"-d", "5-7", "--animate", "-f", "-s", "--size", "8192", "-o", "star.png"}
        << qint64(300) << "written";
    // Smooth, the bands are packed without Qt's thread pool, whose threads
    // cannot start here.
    QTest::newRow("smooth PNG, 8192 px, 640 MiB")
        << deepest + QStringList {"--smooth", "-o", "star.png"} << qint64(640) << "written";
    QTest::newRow("smooth transparent PNG, 8192 px, 640 MiB")
        << deepest + QStringList {"--smooth", "--background", "transparent", "-o", "star.png"} << qint64(640)
        << "written";
    QTest::newRow("SVG, 8192 px, 100 MiB")
        << deepest + QStringList {"-o", "star.svg"} << qint64(100) << "written";
    // Qt makes the whole document in memory, at about the limit.
    QTest::newRow("PDF, 8192 px, 100 MiB")
        << deepest + QStringList {"-o", "star.pdf"} << qint64(100) << "either";
}

// Each limit gives the picture, or one line and status 1: no hang, no abort.
void tst_Render::withinAMemoryLimit()
{
    QFETCH(QStringList, arguments);
    QFETCH(qint64, mebibytes);
    QFETCH(QString, outcome);
#ifdef __SANITIZE_ADDRESS__
    // The skip returns, so nothing below runs in such a build.
    QSKIP("AddressSanitizer maps terabytes of shadow memory: no limit on the address space leaves it room");
#endif
    const QString file = tool.path(arguments.constLast());
    arguments.last() = file;
    const Run result = tool.run(arguments, mebibytes);

    // The status alone tells which of the two outcomes came, and each is then checked in full,
    // also where the row allows both.
    const bool written = result.status == 0;
    if (outcome != QLatin1String("either"))
        QVERIFY2(written == (outcome == QLatin1String("written")),
            qPrintable(
                QStringLiteral("status %1: ").arg(result.status) + QString::fromLocal8Bit(result.err)));
    if (written) {
        QVERIFY2(result.err.isEmpty(), result.err.constData());
        QFile picture(file);
        QVERIFY(picture.open(QIODevice::ReadOnly));
        const QByteArray bytes = picture.readAll();
        const qsizetype size = arguments.indexOf("--size");
        // Without --size the default of 800 is expected. "8192" splits into one piece, which is
        // then both the first and the last, so the picture is square; "65535x256" gives two
        // different sides.
        const QStringList sides = size < 0 ? QStringList {"800"} : arguments.at(size + 1).split('x');
        // QImageReader takes the size from the file's header. Loading the picture of 32768 x 32768
        // pixels would cost the test itself 4 GiB.
        if (file.endsWith(".png"))
            QCOMPARE(QImageReader(file).size(), QSize(sides.constFirst().toInt(), sides.constLast().toInt()));
        else if (file.endsWith(".pdf"))
            QVERIFY(bytes.startsWith("%PDF-") && bytes.trimmed().endsWith("%%EOF"));
        else
            QVERIFY(bytes.trimmed().endsWith("</svg>"));
        return;
    }
    QCOMPARE(result.status, 1);
    const QList<QByteArray> lines = result.err.trimmed().split('\n');
    QVERIFY2(lines.size() == 1 && lines.front().startsWith("hexagram-render: "), result.err.constData());
    if (outcome == QLatin1String("too little"))
        QVERIFY2(lines.front().contains("not enough memory to draw the PNG"), result.err.constData());
    // When memory runs out, no part of a picture may be left under the output's name.
    QVERIFY(!QFile::exists(file));
}

void tst_Render::sameWithAndWithoutADisplay_data()
{
    QTest::addColumn<QStringList>("arguments");

    QTest::newRow("the deepest figure, filled and shaded, in many strips")
        << QStringList {"-d", "7", "-f", "-s", "--size", "2048"};
    QTest::newRow("outlined and shaded at an odd size")
        << QStringList {"-d", "5", "-s", "-c", "#264b87", "--size", "1001"};
    QTest::newRow("the defaults") << QStringList {};
    QTest::newRow("the smallest picture") << QStringList {"-d", "3", "-f", "--size", "16"};
}

// Drawn on the CPU, the PNG is the same file with no display, with one, and
// with no OpenGL driver to be found at all.
void tst_Render::sameWithAndWithoutADisplay()
{
    QFETCH(QStringList, arguments);
    if (!RenderTool::hasDisplay())
        QSKIP("this test has no display to give the tool");
    // Only the three variables that change. They point Mesa and the EGL loader at places that hold
    // no driver, so that none is found even on a machine that has one.
    QProcessEnvironment noDriver;
    noDriver.insert(QStringLiteral("LIBGL_DRIVERS_PATH"), tool.scratchDir());
    noDriver.insert(QStringLiteral("__EGL_VENDOR_LIBRARY_DIRS"), tool.scratchDir());
    noDriver.insert(QStringLiteral("__EGL_VENDOR_LIBRARY_FILENAMES"), tool.path("no-such-vendor.json"));
    struct Way
    {
        const char* how;
        bool display;
        QProcessEnvironment extra;
    };
    // Every pairing of display and driver. The first, with neither a display nor a change to the
    // drivers, gives the picture the others are held against.
    const std::array<Way, 4> ways = {{{"without a display", false, {}}, {"with a display", true, {}},
        {"with no GL driver", false, noDriver}, {"with a display and no GL driver", true, noDriver}}};

    QByteArray first;
    for (const auto& way : ways) {
        const QString file = tool.path(QStringLiteral("star %1.png").arg(QLatin1String(way.how)));
        const QStringList line = arguments + QStringList {"-o", file};
        const Run result
            = way.display ? tool.runWithDisplay(line, way.extra) : tool.runWithoutDisplay(line, way.extra);
        // Standard error must be empty too: a missing driver or display is not worth a word when
        // the picture does not need one.
        QVERIFY2(result.status == 0 && result.err.isEmpty(), qPrintable(way.how + (": " + result.err)));
        QFile png(file);
        QVERIFY2(png.open(QIODevice::ReadOnly), way.how);
        const QByteArray bytes = png.readAll();
        // Checked before the files are compared, since four files that were wrong in the same way
        // would agree with each other.
        QVERIFY2(bytes.startsWith("\x89PNG"), way.how);
        if (first.isEmpty())
            first = bytes;
        QVERIFY2(bytes == first, qPrintable(QStringLiteral("drawn %1, the file differs").arg(way.how)));
    }
}

void tst_Render::refusesBytesToATerminal_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("written");
    QTest::newRow("png, refused") << "png" << false;
    QTest::newRow("pdf, refused") << "pdf" << false;
    QTest::newRow("svg, text a terminal shows") << "svg" << true;
}

// Under script(1), standard output is a pseudo-terminal: a PNG or a PDF
// would garble it, so one line says so and nothing is drawn, as gzip does.
void tst_Render::refusesBytesToATerminal()
{
    QFETCH(QString, format);
    QFETCH(bool, written);
    const QString script = QStandardPaths::findExecutable(QStringLiteral("script"));
    if (script.isEmpty())
        QSKIP("script (util-linux) is not installed");

    // script hands the command to a shell as one string, so the program's path is put in quotes.
    // With -e it returns the command's own status, -q leaves out its messages, and /dev/null takes
    // the typescript.
    const QString command
        = QStringLiteral("'%1' -d 2 --size 64 --format %2 -o -").arg(RenderTool::program(), format);
    const Run run = runProgram(script, {"-qec", command, "/dev/null"}, tool.environment());
    // On a pseudo-terminal the tool's two streams arrive as one, so the refusal is found in the
    // output as well. Trimming takes off the line end the terminal adds.
    const QByteArray shown = run.out.trimmed();
    if (written) {
        QVERIFY2(run.status == 0, shown.constData());
        QVERIFY2(shown.startsWith("<?xml") && shown.endsWith("</svg>"), shown.constData());
        return;
    }
    QCOMPARE(run.status, 2);
    QCOMPARE(shown,
        QStringLiteral(
            "hexagram-render: will not write a %1 to a terminal: redirect standard output to a file or "
            "a pipe, or give -o FILE")
            .arg(format.toUpper())
            .toUtf8());
}

void tst_Render::postersInVectorFormats_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("size"); // as the file says it

    // The size is in points, 72 to the inch, and pixels count 96 to the inch: 100000 * 72 / 96 =
    // 75000 and 20000 * 72 / 96 = 15000.
    QTest::newRow("an SVG past the PNG's most") << "svg" << QStringList {"--size", "100000x20000"}
                                                << QByteArray(R"(width="75000pt" height="15000pt")");
    // 19200 / 96 = 200 inches, which are 14400 points. Only the width is looked for, so how the
    // height is written does not matter.
    QTest::newRow("a PDF of a page 200 inches wide")
        << "pdf" << QStringList {"--size", "19200x9600"} << QByteArray("/MediaBox [0 0 14400");
    // Here the given density counts: 9933 / 300 * 72 = 2383.9, which the file gives as 2384.
    QTest::newRow("a PDF of a poster at 300 dpi")
        << "pdf" << QStringList {"--size", "9933x14043", "--dpi", "300"} << QByteArray("/MediaBox [0 0 2384");
}

// The vector formats have no framebuffer to fit: a size far past 8192 px is
// as quick and as small as any.
void tst_Render::postersInVectorFormats()
{
    QFETCH(QString, format);
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, size);
    const QString file = tool.path("poster." + format);
    const Run run = tool.run(QStringList {"-d", "5", "-f"} + arguments + QStringList {"-o", file});
    QVERIFY2(run.status == 0 && run.err.isEmpty(), run.err.constData());
    QFile poster(file);
    QVERIFY(poster.open(QIODevice::ReadOnly));
    const QByteArray bytes = poster.readAll();
    // The file holds the triangles and not pixels, so its length follows the depth and not the
    // size of the page.
    QVERIFY2(bytes.size() < 1'000'000, qPrintable(QString::number(bytes.size())));
    QVERIFY2(bytes.contains(size), bytes.left(400).constData());
}

void tst_Render::helpAndVersion()
{
    const Run help = tool.run({"--help"});
    QCOMPARE(help.status, 0);
    QVERIFY(help.out.startsWith("Usage: hexagram-render [options]"));
    // Each option must at least be mentioned, and the failure names the one that is missing.
    for (const char* option :
        {"--depth", "--fill", "--shade", "--color", "--background", "--size", "--dpi", "--smooth",
            "--animate", "--frame-time", "--pause", "--like", "--output", "--format", "--version"})
        QVERIFY2(help.out.contains(option), option);
    // Whatever --like names: help reads no file.
    const Run beside = tool.run({"--like", tool.path("missing.png"), "--help"});
    QCOMPARE(beside.status, 0);
    // The file named by --like does not exist, and yet the text is the same as for --help alone,
    // so the name was not even tried.
    QCOMPARE(beside.out, help.out);

    const Run version = tool.run({"--version"});
    QCOMPARE(version.status, 0);
    // The two literals are joined by the compiler, so the version expected is the one this test
    // was built with.
    QCOMPARE(version.out.trimmed(), QByteArray("hexagram-render " HEXAGRAM_VERSION));
}

// A full application, unlike the record's tests, because the checker is made for a framebuffer
// object, and an OpenGL context in Qt needs one.
QTEST_MAIN(tst_Render)
#include "tst_render.moc"
