// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// The figure growing as an animated PNG, read by decoders that share no code
// with each other or with the tool: pngcheck finds nothing wrong, Pillow
// and FFmpeg see every frame for its time, each frame's pixels are the PNG
// of that depth alone, and a reader that knows no animation, as Qt's, sees
// the deepest figure. --like on the animation makes it again.
#include "rendertool.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QStandardPaths>
#include <QTest>

namespace {

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Straight RGBA bytes, row after row, as the decoders hand them out.
QByteArray rgbaOf(const QImage& picture)
{
    const QImage rgba = picture.convertToFormat(QImage::Format_RGBA8888);
    QByteArray bytes;
    for (int y = 0; y < rgba.height(); ++y)
        bytes.append(reinterpret_cast<const char*>(rgba.constScanLine(y)), qsizetype(rgba.width()) * 4);
    return bytes;
}

// A Python whose Pillow reads animated PNGs: Debian's own first, where
// another (a pyenv's) comes first on the path.
QString pythonWithPillow()
{
    for (const QString& python : {QStandardPaths::findExecutable("python3", {"/usr/bin"}),
             QStandardPaths::findExecutable("python3")}) {
        if (!python.isEmpty() && runProgram(python, {"-c", "import PIL.PngImagePlugin"}).status == 0)
            return python;
    }
    return {};
}

// Each frame as Pillow reads it: its time in milliseconds and the SHA-1 of
// its RGBA bytes, then whether the default image is a frame of its own.
const char* pillowFrames = R"(
import hashlib, sys
from PIL import Image
image = Image.open(sys.argv[1])
for index in range(image.n_frames):
    image.seek(index)
    pixels = image.convert("RGBA").tobytes()
    print(int(image.info.get("duration", 0)), hashlib.sha1(pixels).hexdigest())
print("default", image.info.get("default_image", False))
)";

} // namespace

class tst_Animation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void eachFrameIsItsDepth_data();
    void eachFrameIsItsDepth();

private:
    RenderTool tool;
};

void tst_Animation::initTestCase()
{
    QVERIFY2(tool.setupError().isEmpty(), qPrintable(tool.setupError()));
}

void tst_Animation::init()
{
    QVERIFY(tool.startCase());
}

void tst_Animation::eachFrameIsItsDepth_data()
{
    QTest::addColumn<QString>("range");
    QTest::addColumn<QStringList>("figure"); // the options of each frame's PNG alone
    QTest::addColumn<QStringList>("timing");
    QTest::addColumn<int>("frameMs");
    QTest::addColumn<int>("pauseMs");

    QTest::newRow("the whole range, filled and shaded, at its default times")
        << "1-7" << QStringList {"-f", "-s", "--size", "160"} << QStringList {} << 500 << 2000;
    QTest::newRow("a part, outlined on no background, quicker")
        << "3-5" << QStringList {"--background", "transparent", "-c", "teal", "--size", "120x80"}
        << QStringList {"--frame-time", "100", "--pause", "1000"} << 100 << 1000;
    QTest::newRow("smooth edges, in many strips")
        << "1-3" << QStringList {"--smooth", "-f", "-c", "gold", "--size", "600x900", "--dpi", "300"}
        << QStringList {"--frame-time", "250"} << 250 << 2000;
}

void tst_Animation::eachFrameIsItsDepth()
{
    QFETCH(QString, range);
    QFETCH(QStringList, figure);
    QFETCH(QStringList, timing);
    QFETCH(int, frameMs);
    QFETCH(int, pauseMs);
    const QString pngcheck = QStandardPaths::findExecutable("pngcheck");
    const QString ffprobe = QStandardPaths::findExecutable("ffprobe");
    const QString ffmpeg = QStandardPaths::findExecutable("ffmpeg");
    const QString python = pythonWithPillow();
    if (pngcheck.isEmpty() || ffprobe.isEmpty() || ffmpeg.isEmpty() || python.isEmpty())
        QSKIP("pngcheck, FFmpeg or Python's Pillow is not installed (scripts/install-deps.sh --test installs "
              "them)");
    const int first = range.section('-', 0, 0).toInt(), last = range.section('-', 1, 1).toInt();
    const int frames = last - first + 1;

    const QString animation = tool.path("growing.png");
    Run run
        = tool.run(QStringList {"-d", range, "--animate"} + figure + timing + QStringList {"-o", animation});
    QVERIFY2(run.status == 0 && run.err.isEmpty(), run.err.constData());
    QVERIFY(QDir(tool.scratchDir()).mkdir("alone"));
    QList<QImage> alone;
    QList<QByteArray> aloneHashes;
    for (int depth = first; depth <= last; ++depth) {
        const QString file = tool.path(QStringLiteral("alone/%1.png").arg(depth));
        run = tool.run(QStringList {"-d", QString::number(depth)} + figure + QStringList {"-o", file});
        QVERIFY2(run.status == 0, run.err.constData());
        alone << QImage(file, "png");
        QVERIFY(!alone.constLast().isNull());
    }

    const Run checked = runProgram(pngcheck, {"-q", animation});
    QVERIFY2(checked.status == 0, (checked.out + checked.err).constData());

    // Qt's reader knows no animation: it shows the default image.
    QCOMPARE(rgbaOf(QImage(animation, "png")), rgbaOf(alone.constLast()));

    // Pillow gives the default image first, as a frame of its own.
    const Run pillow = runProgram(python, {"-c", pillowFrames, animation});
    QVERIFY2(pillow.status == 0, pillow.err.constData());
    QList<QByteArray> lines = pillow.out.trimmed().split('\n');
    QCOMPARE(lines.size(), frames + 2);
    QCOMPARE(lines.takeLast(), QByteArray("default True"));
    const auto sha1 = [](const QImage& picture) {
        return QCryptographicHash::hash(rgbaOf(picture), QCryptographicHash::Sha1).toHex();
    };
    QCOMPARE(lines.takeFirst().split(' ').value(1), sha1(alone.constLast()));
    for (int i = 0; i < frames; ++i) {
        const QList<QByteArray> frame = lines.at(i).split(' ');
        QCOMPARE(frame.value(0).toInt(), i + 1 == frames ? pauseMs : frameMs);
        QVERIFY2(frame.value(1) == sha1(alone.at(i)),
            qPrintable(QStringLiteral("Pillow's frame %1 is not the PNG of depth %2").arg(i).arg(first + i)));
    }

    const Run probe = runProgram(ffprobe,
        {"-v", "error", "-count_frames", "-show_entries", "stream=nb_read_frames:frame=pkt_duration_time",
            "-of", "default=noprint_wrappers=1", animation});
    QVERIFY2(probe.status == 0, probe.err.constData());
    QStringList times;
    for (int i = 0; i < frames; ++i)
        times << QStringLiteral("pkt_duration_time=%1")
                     .arg((i + 1 == frames ? pauseMs : frameMs) / 1000.0, 0, 'f', 6);
    QCOMPARE(QString::fromLatin1(probe.out).trimmed().split('\n'),
        times + QStringList {QStringLiteral("nb_read_frames=%1").arg(frames)});

    // FFmpeg's frames, one after another, each exactly its depth alone.
    const Run decoded = runProgram(ffmpeg,
        {"-v", "error", "-i", animation, "-fps_mode", "passthrough", "-f", "rawvideo", "-pix_fmt", "rgba",
            "-"});
    QVERIFY2(decoded.status == 0, decoded.err.constData());
    const qsizetype frameBytes = rgbaOf(alone.constFirst()).size();
    QCOMPARE(decoded.out.size(), frameBytes * frames);
    for (int i = 0; i < frames; ++i)
        QVERIFY2(decoded.out.mid(i * frameBytes, frameBytes) == rgbaOf(alone.at(i)),
            qPrintable(QStringLiteral("FFmpeg's frame %1 is not the PNG of depth %2").arg(i).arg(first + i)));

    const QString again = tool.path("again.png");
    run = tool.run({"--like", animation, "-o", again});
    QVERIFY2(run.status == 0, run.err.constData());
    QVERIFY2(contents(again) == contents(animation), "--like made another animation");
}

QTEST_GUILESS_MAIN(tst_Animation)
#include "tst_animation.moc"
