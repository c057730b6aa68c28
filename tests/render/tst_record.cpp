// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// What every picture says of how it was made, read back by the tools people
// read it with, and hexagram-render --like taking the figure from it; files
// hexagram did not write, or whose record is damaged or hostile, refused in
// one line.
#include "rendertool.h"
#include "version.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QXmlStreamReader>

#include <zlib.h>

#include <sys/stat.h>

namespace {

// Runs hexagram-render as a child process and checks the record it puts in PNG, SVG and PDF files,
// then hands such files back to it through --like. The helpers build small PNG, SVG and PDF files
// around a chosen record, while recordFields goes the other way and reads a real file's fields.
// Each _data slot fills the table for the slot it is named after, which Qt Test then runs once a
// row, with init before each. Where whole files are compared, the runs go through runAt with one
// fixed date, because a PDF also stores when it was made.
const QString version = QStringLiteral(HEXAGRAM_VERSION);

// A date a build might set: 2023-11-14 22:13:20 UTC.
const QString buildDate = QStringLiteral("1700000000");

// How much of a file --like reads: 64 KiB.
constexpr qsizetype recordHeadBytes = qsizetype(64) * 1024;

// PNG stores its numbers with the highest byte first. The shift falls from 24 to 0 as i goes from
// 0 to 3, so 16 gives the bytes 00 00 00 10 whatever the byte order of the machine running the
// test.
QByteArray bigEndian(quint32 value)
{
    // The array has its four bytes from the start, since the loop writes by index and does not
    // append.
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<char>(value >> (24 - 8 * i));
    return bytes;
}

// One PNG chunk with its length and checksum; `length`, where given, is the
// length the chunk claims instead of its own.
QByteArray pngChunk(const QByteArray& type, const QByteArray& data, qint64 length = -1)
{
    // The checksum of a PNG chunk covers its type and data but not its length. A false length
    // therefore leaves the checksum right, and the claim is the one thing wrong with the chunk.
    const QByteArray body = type + data;
    // The inner crc32 call, with a null pointer, gives zlib's starting value, which the outer one
    // carries over the body.
    const uLong sum = crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(body.constData()),
        static_cast<uInt>(body.size()));
    // A negative length, as the default is, means the data's real size. The parameter is wider
    // than the 32 bits written, so no length a chunk can claim is taken up by that sign.
    return bigEndian(static_cast<quint32>(length < 0 ? data.size() : length)) + body
        + bigEndian(static_cast<quint32>(sum));
}

// The start of a PNG whose text chunks are `texts`: keyword, then text.
QByteArray pngWithText(const QList<QByteArrayList>& texts)
{
    // The count is given so that exactly the eight bytes of the signature are copied.
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    // After the width and height come bit depth 8, colour type 2 (RGB) and three zero bytes for
    // compression, filter and interlacing. The count of 5 is needed: without it the literal would
    // end at the first of those zeros.
    png += pngChunk("IHDR", bigEndian(16) + bigEndian(16) + QByteArray("\x08\x02\x00\x00\x00", 5));
    // Each list must hold two entries, the keyword and the text. The zero byte between them is
    // what ends a keyword in a tEXt chunk.
    for (const QByteArrayList& text : texts)
        png += pngChunk("tEXt", text.at(0) + '\0' + text.at(1));
    // The IDAT chunk is empty: these files are made to be searched for their text and hold no
    // pixels to decode.
    return png + pngChunk("IDAT", QByteArray()) + pngChunk("IEND", QByteArray());
}

// The plain words on the first line say depth 2 whatever the options are. A row whose options say
// --depth=3 and whose copy must say the same thus shows that --like goes by the command and not by
// the words.
QByteArray recordOf(const QByteArray& options)
{
    return "Depth 2, outlined triangles.\nMade again with: hexagram-render " + options + " -o hexagram.png";
}

// Carries both the Software text, which names the writer, and the Description with the record. The
// refusals tell the two apart: a picture without the first is "not written by hexagram", one with
// just the first has "no record".
QByteArray hexagramPng(const QByteArray& description)
{
    return pngWithText({{"Software", "hexagram " + version.toLatin1()}, {"Description", description}});
}

// The description goes in as it stands, with no XML escaping, so a caller must not pass one that
// holds < or &.
QByteArray hexagramSvg(const QByteArray& description)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"16\" height=\"16\">\n"
           "<title>Hexagram fractal, depth 2</title>\n<desc>"
        + description + "</desc>\n</svg>\n";
}

// The subject is not escaped. A PDF string in parentheses ends at the one that balances its first,
// so parentheses in the subject must pair up, except where a row wants a damaged string.
QByteArray hexagramPdf(const QByteArray& subject)
{
    return "%PDF-1.4\n%\xc3\xa2\n1 0 obj\n<<\n/Title (Hexagram fractal, depth 2)\n/Subject (" + subject
        + ")\n/Creator (hexagram " + version.toLatin1() + ")\n>>\nendobj\n%%EOF\n";
}

// The record's fields as the tools people use read them: Qt's PNG reader,
// an XML reader, pdfinfo.
QMap<QString, QString> recordFields(const QString& file, const QString& format, QString* error)
{
    // The keys are the names the reading tools print, so the same text is found under Description
    // for a PNG or an SVG and under Subject for a PDF. The error is set where a tool ends with a
    // status other than 0 or the SVG cannot be opened; the fields found until then are returned
    // all the same.
    QMap<QString, QString> fields;
    if (format == QLatin1String("png")) {
        // Qt's reader joins a text's lines into one; pngcheck shows each
        // chunk's keyword on a line, then its text's lines indented.
        const Run check = runProgram(QStandardPaths::findExecutable("pngcheck"), {"-t", file});
        // Both streams go into the message, whichever of them holds the complaint.
        if (check.status != 0)
            *error = QString::fromLocal8Bit(check.out + check.err);
        // The keyword whose text is being read. The line "Title:" sets it, and the indented line
        // after it, less its four spaces, becomes the value of Title. A line that is neither a
        // keyword nor indented text clears it, so that later indented lines are not added to the
        // wrong field.
        QString key;
        for (const QString& line : QString::fromLatin1(check.out).split('\n')) {
            // Further lines of one text are joined with a newline. The description keeps its two
            // lines that way, and the test can ask that the command begins the second.
            if (line.startsWith(QLatin1String("    ")) && !key.isEmpty())
                fields[key] += (fields[key].isEmpty() ? "" : "\n") + line.mid(4);
            else if (line.endsWith(':') && !line.contains(' '))
                key = line.chopped(1);
            else
                key.clear();
        }
    } else if (format == QLatin1String("svg")) {
        QFile svg(file);
        if (!svg.open(QIODevice::ReadOnly))
            *error = svg.errorString();
        QXmlStreamReader xml(&svg);
        // readNextStartElement also returns false at an end element, so the second half of the
        // condition carries the loop on until the document ends or breaks. Stopping at the first
        // false would miss whatever follows a closed element. The body then runs on an end element
        // too, but not on that of a title or a description, which readElementText has already
        // read.
        while (xml.readNextStartElement() || (!xml.atEnd() && !xml.hasError())) {
            // The SVG's element names are filed under the PNG's keywords, so one lookup serves
            // both formats.
            if (xml.name() == QLatin1String("title"))
                fields["Title"] = xml.readElementText();
            else if (xml.name() == QLatin1String("desc"))
                fields["Description"] = xml.readElementText();
        }
    } else {
        // With -isodates the dates come in ISO 8601, the form in which aBuildDateMakesThePdfAgain
        // compares the creation date.
        const Run info = runProgram(QStandardPaths::findExecutable("pdfinfo"), {"-isodates", file});
        if (info.status != 0)
            *error = QString::fromLocal8Bit(info.err);
        // The subject's second line has no label of its own.
        QString last;
        for (const QString& line : QString::fromUtf8(info.out).split('\n')) {
            // A label is a single word, a colon and at least one space. "Made again with: ..."
            // does not match, since \w+ cannot cross a space, and so it is kept as the subject's
            // second line instead of being taken for a field.
            static const QRegularExpression field(QStringLiteral("^(\\w+): +(.*)$"));
            const auto match = field.match(line);
            if (match.hasMatch()) {
                // Follows the latest label, so lines without one are added only while that label
                // is Subject. The next labelled line ends the subject.
                last = match.captured(1);
                fields[last] = match.captured(2);
            } else if (last == QLatin1String("Subject")) {
                fields[last] += '\n' + line;
            }
        }
    }
    return fields;
}

} // namespace

// A test fetches its row's values by column name, so the name and the type must be the same in the
// table and in the test. The one state the tests share is the tool.
class tst_Record : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void eachFileSaysHowItWasMade_data();
    void eachFileSaysHowItWasMade();
    void likeDrawsTheSamePicture_data();
    void likeDrawsTheSamePicture();
    void likeRefusesWhatHexagramDidNotWrite_data();
    void likeRefusesWhatHexagramDidNotWrite();
    void likeReadsTheRecordWhereItIs_data();
    void likeReadsTheRecordWhereItIs();
    void likeIsReadOnlyAsAnOption_data();
    void likeIsReadOnlyAsAnOption();
    void aBuildDateMakesThePdfAgain();
    void aBadBuildDateIsRefused_data();
    void aBadBuildDateIsRefused();

private:
    void skipWithout(const QString& format);
    Run runAt(const QString& date, const QStringList& arguments) const;

    RenderTool tool;
};

// Runs once, before everything else. When it fails, Qt Test runs none of the tests, so a fault in
// the setup is told once and not by every row.
void tst_Record::initTestCase()
{
    QVERIFY2(tool.setupError().isEmpty(), qPrintable(tool.setupError()));
}

// Qt Test calls this before each row, not just before each function. When it fails, that row's
// test does not run.
void tst_Record::init()
{
    QVERIFY(tool.startCase());
}

// An SVG needs no outside program, as Qt's own XML reader reads it, so neither condition names it.
void tst_Record::skipWithout(const QString& format)
{
    if (format == QLatin1String("png") && QStandardPaths::findExecutable("pngcheck").isEmpty())
        QSKIP("pngcheck is not installed (scripts/install-deps.sh --test installs it)");
    if (format == QLatin1String("pdf") && QStandardPaths::findExecutable("pdfinfo").isEmpty())
        QSKIP("pdfinfo is not installed (scripts/install-deps.sh --test installs it)");
}

// With SOURCE_DATE_EPOCH at `date`, or without it where that is empty.
Run tst_Record::runAt(const QString& date, const QStringList& arguments) const
{
    // A copy, so the change stays with this one run. An empty date takes the variable away; a
    // variable that is set but empty cannot be asked for here, which is why aBadBuildDateIsRefused
    // builds its own environment.
    QProcessEnvironment env = tool.environment();
    if (date.isEmpty())
        env.remove(QStringLiteral("SOURCE_DATE_EPOCH"));
    else
        env.insert(QStringLiteral("SOURCE_DATE_EPOCH"), date);
    return runProgram(RenderTool::program(), arguments, env);
}

void tst_Record::eachFileSaysHowItWasMade_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("words"); // the plain words the description must hold
    QTest::addColumn<QString>("command"); // the command's options, in the record's order

    for (const QString format : {"png", "svg", "pdf"}) {
        // 800 pixels at 96 dpi are 800 / 96 * 25.4 = 211.67 mm, shown as 211.7. The first of the
        // words must have the form "Depth N" in each row, because the test takes the depth for the
        // title from it.
        QTest::addRow("%s, the defaults", qPrintable(format))
            << format << QStringList {}
            << QStringList {"Depth 1", "outlined", "base colour #ffffff", "background black",
                   "hard edges in a PNG", "800 x 800 pixels", "printed at 96 dpi, 211.7 x 211.7 mm"}
            << "--depth=1 --color=#ffffff --background=black --size=800x800 --dpi=96";
        // 480 / 300 * 25.4 = 40.64 and 270 / 300 * 25.4 = 22.86, shown as 40.6 x 22.9 mm. The
        // colour is given in capitals and must be recorded in small letters.
        QTest::addRow("%s, every option", qPrintable(format))
            << format
            << QStringList {"-d", "6", "-f", "-s", "-c", "#C02020", "--background", "transparent", "--size",
                   "480x270", "--smooth", "--dpi", "300"}
            << QStringList {"Depth 6", "filled", "shaded by its depth", "base colour #c02020", "transparent",
                   "smooth edges", "480 x 270 pixels", "printed at 300 dpi, 40.6 x 22.9 mm"}
            << "--depth=6 --fill --shade --color=#c02020 --background=transparent --size=480x270 --smooth "
               "--dpi=300";
        // Names are recorded as their values, teal as #008080 and ivory as #fffff0, while black
        // and transparent keep their words in the rows above. A single side is recorded as two: 64
        // becomes 64x64.
        QTest::addRow("%s, colours by name", qPrintable(format))
            << format << QStringList {"-d", "3", "-c", "teal", "--background", "ivory", "--size", "64"}
            << QStringList {"Depth 3", "base colour #008080", "background #fffff0", "64 x 64 pixels"}
            << "--depth=3 --color=#008080 --background=#fffff0 --size=64x64 --dpi=96";
    }
}

void tst_Record::eachFileSaysHowItWasMade()
{
    QFETCH(QString, format);
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, words);
    QFETCH(QString, command);
    skipWithout(format);

    // No --format is given, so the extension decides what is written.
    const QString file = tool.path("star." + format);
    const Run run = tool.run(arguments + QStringList {"-o", file});
    QVERIFY2(run.status == 0, run.err.constData());
    QString error;
    const QMap<QString, QString> fields = recordFields(file, format, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));

    // "Depth 6" gives "6", the piece after the last space.
    const QString depth = words.constFirst().split(' ').constLast();
    QCOMPARE(fields.value("Title"), "Hexagram fractal, depth " + depth);
    const QString description = fields.value(format == QLatin1String("pdf") ? "Subject" : "Description");
    for (const QString& word : words)
        QVERIFY2(description.contains(word), qPrintable(word + " is not in: " + description));
    // The newline in front asks that the command begin a line of its own, and the unbroken text up
    // to -o that the options stand in exactly this order with nothing between them. The recorded
    // output is hexagram with the format's extension, not the star file written here.
    QVERIFY2(description.contains("\nMade again with: hexagram-render " + command + " -o hexagram." + format),
        qPrintable(description));
    // The PNG names its writer under Software and the PDF under Creator and Producer. For the SVG
    // no such field is checked.
    if (format == QLatin1String("png")) {
        QCOMPARE(fields.value("Software"), "hexagram " + version);
    } else if (format == QLatin1String("pdf")) {
        QCOMPARE(fields.value("Creator"), "hexagram " + version);
        QVERIFY2(
            fields.value("Producer").startsWith("hexagram " + version), qPrintable(fields.value("Producer")));
    }
}

// The record names every option, so that the file it makes with nothing
// after --like is the very same file; an option after it changes just that.
void tst_Record::likeDrawsTheSamePicture_data()
{
    QTest::addColumn<QString>("from"); // the format of the file --like reads
    QTest::addColumn<QStringList>("original");
    QTest::addColumn<QStringList>("after"); // given after --like
    QTest::addColumn<QString>("to");
    QTest::addColumn<QStringList>("same"); // the options that make the same file directly

    // Each value here differs from the tool's default, so an option lost from the record would
    // change the copy. --smooth is left out and has a row of its own.
    const QStringList every {
        "-d", "5", "-f", "-s", "-c", "#264b87", "--background", "ivory", "--size", "300x200", "--dpi", "150"};
    for (const QString format : {"png", "svg", "pdf"}) {
        QTest::addRow("%s to itself", qPrintable(format))
            << format << every << QStringList {} << format << every;
        // The direct run is given --size twice, 300x200 and then 640. The later one counts, as it
        // does when it follows --like.
        QTest::addRow("%s, a larger size after it", qPrintable(format))
            << format << every << QStringList {"--size", "640"} << format
            << every + QStringList {"--size", "640"};
        // The test puts -d 7 and -c red before --like in every row. The source here was drawn
        // without -c, so the copy comes out right only if the record names the default colour as
        // well and overrides the red.
        QTest::addRow("%s, options before it are overridden", qPrintable(format))
            << format << QStringList {"-d", "2", "--background", "transparent"} << QStringList {} << format
            << QStringList {"-d", "2", "--background", "transparent"};
    }
    const QStringList smooth = every + QStringList {"--smooth", "--background", "transparent"};
    QTest::newRow("png, smooth and transparent, to itself")
        << "png" << smooth << QStringList {} << "png" << smooth;
    // From here the source and the copy differ in format: the record carries the figure, and the
    // copy's own extension picks the format.
    QTest::newRow("png to svg") << "png" << every << QStringList {} << "svg" << every;
    QTest::newRow("svg to pdf") << "svg" << every << QStringList {} << "pdf" << every;
    QTest::newRow("pdf to png, another colour")
        << "pdf" << every << QStringList {"-c", "gold"} << "png" << every + QStringList {"-c", "gold"};
}

void tst_Record::likeDrawsTheSamePicture()
{
    QFETCH(QString, from);
    QFETCH(QStringList, original);
    QFETCH(QStringList, after);
    QFETCH(QString, to);
    QFETCH(QStringList, same);

    const QString source = tool.path("source." + from);
    const QString copy = tool.path("copy." + to);
    const QString direct = tool.path("direct." + to);
    // All three runs are given the same date. A PDF stores its creation time, so runs in different
    // seconds would otherwise differ.
    Run run = runAt(buildDate, original + QStringList {"-o", source});
    QVERIFY2(run.status == 0, run.err.constData());
    // What comes before --like is overridden by the record.
    run = runAt(
        buildDate, QStringList {"-d", "7", "-c", "red", "--like", source} + after + QStringList {"-o", copy});
    QVERIFY2(run.status == 0, run.err.constData());
    run = runAt(buildDate, same + QStringList {"-o", direct});
    QVERIFY2(run.status == 0, run.err.constData());

    QFile made(copy), expected(direct);
    QVERIFY(made.open(QIODevice::ReadOnly) && expected.open(QIODevice::ReadOnly));
    // A plain comparison with a message keeps the bytes of two whole pictures out of the test's
    // output.
    QVERIFY2(made.readAll() == expected.readAll(), "the copy differs from the picture drawn directly");
}

void tst_Record::likeRefusesWhatHexagramDidNotWrite_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content"); // none: the file is not there
    QTest::addColumn<QString>("named"); // what the message must name

    const QByteArray good = recordOf("--depth=2 --fill");
    QImage plain(16, 16, QImage::Format_RGB32);
    plain.fill(Qt::white);
    QByteArray elsewhere;
    {
        // A whole and valid picture, made by Qt's own PNG writer, so that it is refused for its
        // writer and not for damage. The buffer goes out of scope before the bytes are used.
        QBuffer buffer(&elsewhere);
        buffer.open(QIODevice::WriteOnly);
        plain.save(&buffer, "png");
    }
    const QByteArray hexagram = hexagramPng(good);

    QTest::newRow("a missing file") << "missing.png" << QByteArray() << "cannot read";
    // Opening a pipe would wait for a writer.
    QTest::newRow("a named pipe") << "FIFO" << QByteArray() << "not a regular file";
    // FIFO and DIRECTORY are signs to the test, which makes a pipe or a directory under that name
    // and leaves the content aside.
    QTest::newRow("a directory") << "DIRECTORY" << QByteArray() << "not a regular file";
    // QByteArray("") is empty but not null, so the test writes a file of no bytes. The null
    // QByteArray() of the first row writes no file at all.
    QTest::newRow("an empty file") << "empty.png" << QByteArray("") << "not a PNG, an SVG or a PDF";
    QTest::newRow("a text file") << "notes.png" << QByteArray("depth 2\n") << "not a PNG, an SVG or a PDF";
    QTest::newRow("a PNG from elsewhere") << "photo.png" << elsewhere << "not written by hexagram";
    QTest::newRow("a PNG that claims hexagram wrote it, with no description")
        << "star.png" << pngWithText({{"Software", "hexagram " + version.toLatin1()}}) << "no record";
    QTest::newRow("a PNG cut short in its record") << "star.png" << hexagram.left(60) << "ends";
    // 33 bytes of signature and header, then a chunk's length and type, and
    // two bytes of its text.
    QTest::newRow("a PNG cut just after a chunk's type") << "star.png" << hexagram.left(43) << "ends";
    QByteArray flipped = hexagram;
    // Turns the i of --fill into an F and leaves the chunk's length and checksum as they were, so
    // the checksum no longer fits the text.
    flipped[flipped.indexOf("--fill") + 3] = 'F';
    QTest::newRow("a PNG whose record's checksum fails") << "star.png" << flipped << "damaged";
    // The chunk claims 0x7fffffff bytes, which is the 2147483647 the message must quote, though
    // the file holds only a few. The refusal has to rest on the claim alone.
    QTest::newRow("a PNG with a huge text chunk, refused unread")
        << "star.png" << QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("tEXt", "Description\0x", 0x7fffffff)
        << "2147483647 bytes";
    // An option the record may hold, but with a value out of range, is named in the message. An
    // option that has no place in a record, as in the next two rows, makes the record "damaged".
    QTest::newRow("a PNG record with a depth too deep")
        << "star.png" << hexagramPng(recordOf("--depth=99999999999")) << "--depth";
    QTest::newRow("a PNG record with an option it never records")
        << "star.png" << hexagramPng(recordOf("--depth=2 --output=/etc/passwd")) << "damaged";
    QTest::newRow("a PNG record that names another record")
        << "star.png" << hexagramPng(recordOf("--like=star.png")) << "damaged";
    QTest::newRow("a PNG record with shell in a value")
        << "star.png" << hexagramPng(recordOf("--color=$(reboot)")) << "damaged";
    QTest::newRow("a PNG record with a size too large")
        << "star.png" << hexagramPng(recordOf("--size=9999999x9999999")) << "--size";
    QTest::newRow("a PNG record without its command")
        << "star.png" << hexagramPng("Depth 2, outlined triangles.") << "damaged";
    QTest::newRow("an SVG from elsewhere")
        << "drawing.svg" << QByteArray(R"(<svg xmlns="http://www.w3.org/2000/svg"><rect/></svg>)")
        << "no record";
    // Each &a; stands for ten letters and &b; for ten of those, so the description would grow to
    // 100 letters. The message must speak of the document type, which comes before any of this is
    // expanded.
    QTest::newRow("an SVG that defines entities")
        << "star.svg"
        << QByteArray(
               "<?xml version=\"1.0\"?>\n<!DOCTYPE svg [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b "
               "\"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]>\n<svg xmlns=\"http://www.w3.org/2000/svg\"><desc>&b;"
               "</desc></svg>")
        << "document type";
    const QByteArray svg = hexagramSvg(good);
    // Ends right before --fill, so neither the rest of the command nor the closing desc tag is
    // there.
    QTest::newRow("an SVG cut short in its record")
        << "star.svg" << svg.left(svg.indexOf("--fill")) << "cut short";
    QTest::newRow("an SVG record with a colour that is not one")
        << "star.svg" << hexagramSvg(recordOf("--color=blurple")) << "--color";
    // The 100000 spaces push the closing desc tag past the 65536 bytes that are read, so a file
    // that is whole counts as cut short.
    QTest::newRow("an SVG whose record is longer than any hexagram writes")
        << "star.svg" << hexagramSvg(recordOf("--depth=2") + QByteArray(100000, ' ')) << "cut short";
    QTest::newRow("a PDF from elsewhere")
        << "paper.pdf" << QByteArray("%PDF-1.4\n1 0 obj\n<<\n/Creator (a word processor)\n>>\nendobj\n")
        << "not written by hexagram";
    // 24 bytes come before /Title, so 40 bytes end inside the title, and neither the subject nor
    // the creator is reached.
    QTest::newRow("a PDF cut short in its record") << "star.pdf" << hexagramPdf(good).left(40) << "no record";
    // The parenthesis added after "Depth 2" takes the closing one meant for the whole subject, so
    // the string runs on past its end.
    QTest::newRow("a PDF record with an unbalanced string")
        << "star.pdf" << hexagramPdf("Depth 2 (" + good) << "damaged";
}

void tst_Record::likeRefusesWhatHexagramDidNotWrite()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, named);

    const QString source = tool.path(name);
    // Other names get the row's content as a regular file, unless it is null. The name is then
    // left missing, as the first row wants.
    if (name == QLatin1String("FIFO"))
        QCOMPARE(::mkfifo(QFile::encodeName(source).constData(), 0600), 0);
    else if (name == QLatin1String("DIRECTORY"))
        QVERIFY(QDir().mkdir(source));
    else if (!content.isNull()) {
        QFile file(source);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(content) == content.size());
    }
    const QString output = tool.path("copy.svg");
    const Run run = tool.run({"--like", source, "-o", output});
    // Status 2 marks input that is refused, here before any copy is begun, as the last check of
    // this test asks. Writes that fail have status 1 in tst_render.cpp.
    QCOMPARE(run.status, 2);
    // Trimming takes off the final newline, which would otherwise give an empty second piece and
    // hide whether the message is one line.
    const QList<QByteArray> lines = run.err.trimmed().split('\n');
    QVERIFY2(lines.size() == 1 && lines.front().startsWith("hexagram-render: "), run.err.constData());
    QVERIFY2(lines.front().contains(named.toUtf8()), run.err.constData());
    QVERIFY(!QFile::exists(output));
}

// The record is read wherever in the file's first 64 KiB hexagram's writers
// may put it, and its checksum is checked; past that it is refused unread.
void tst_Record::likeReadsTheRecordWhereItIs_data()
{
    QTest::addColumn<QByteArray>("content"); // star.png
    QTest::addColumn<QString>("said"); // the copy's record, or what the refusal names

    const QByteArray record = recordOf("--depth=3 --fill");
    // The parts are built one by one, and not with pngWithText, so that a chunk can be put between
    // the header and the texts.
    const QByteArray start("\x89PNG\r\n\x1a\n", 8);
    const QByteArray header
        = pngChunk("IHDR", bigEndian(16) + bigEndian(16) + QByteArray("\x08\x02\x00\x00\x00", 5));
    const QByteArray software
        = pngChunk("tEXt", QByteArray("Software") + '\0' + "hexagram " + version.toLatin1());
    const QByteArray text = pngChunk("tEXt", QByteArray("Description") + '\0' + record);
    const QByteArray end = pngChunk("IDAT", QByteArray()) + pngChunk("IEND", QByteArray());
    // A chunk of another program's before the record, so large that the
    // record and the head of the chunk after it, which ends the search,
    // just fit in the 64 KiB; then one byte more.
    const qsizetype room
        = recordHeadBytes - start.size() - header.size() - software.size() - text.size() - 12 - 8;
    // In `room`, 12 is the length, type and checksum of the padding chunk itself, and 8 the length
    // and type of the chunk after the record. With padded(room) everything up to the end of those
    // 8 bytes comes to 65536. The small first letter of prVt marks a chunk that a PNG reader may
    // skip.
    const auto padded = [&](qsizetype bytes) {
        return start + header + pngChunk("prVt", QByteArray(bytes, 'x')) + software + text + end;
    };
    QTest::newRow("just after the header") << start + header + software + text + end << "--depth=3 --fill ";
    QTest::newRow("ending where the 64 KiB end") << padded(room) << "--depth=3 --fill ";
    QTest::newRow("a byte past the 64 KiB") << padded(room + 1) << "ends before its picture begins";
    QByteArray deeper = start + header + software + text + end;
    // Eight places after the start of "--depth=3" is the 3. A depth of 5 is just as valid, so
    // nothing but the checksum can give the change away.
    deeper[deeper.indexOf("--depth=3") + 8] = '5';
    QTest::newRow("a record changed, its checksum not") << deeper << "damaged";
}

void tst_Record::likeReadsTheRecordWhereItIs()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, said);

    const QString source = tool.path("star.png");
    QFile file(source);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(content) == content.size());
    file.close();
    const QString copy = tool.path("copy.svg");
    const Run run = tool.run({"--like", source, "-o", copy});
    // Text that begins with -- is the start of the record expected in the copy. Other text is part
    // of the refusal.
    if (said.startsWith(QLatin1String("--"))) {
        QVERIFY2(run.status == 0, run.err.constData());
        QFile made(copy);
        QVERIFY(made.open(QIODevice::ReadOnly));
        // The copy carries a record of its own, and that is where the options taken from star.png
        // must appear again.
        QVERIFY(made.readAll().contains("hexagram-render " + said.toUtf8()));
        return;
    }
    QCOMPARE(run.status, 2);
    QVERIFY2(run.err.contains(said.toUtf8()), run.err.constData());
    QVERIFY(!QFile::exists(copy));
}

// --like is read where it is an option and nowhere else: as another option's
// value, or after "--", it is the word the user typed. The tool runs in the
// scratch directory, beside star.svg, drawn at depth 5.
void tst_Record::likeIsReadOnlyAsAnOption_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("written"); // the one file made beside star.svg, if any
    QTest::addColumn<QString>("said"); // what the file's record or the error says

    QTest::newRow("as an option, with =")
        << QStringList {"--like=star.svg", "-o", "copy.svg"} << 0 << "copy.svg"
        << "--depth=5 ";
    // The file is really named --like=star.svg here. Its depth of 1, the default, shows that
    // nothing was taken from star.svg, which has depth 5.
    QTest::newRow("as the output's value") << QStringList {"-o", "--like=star.svg"} << 0 << "--like=star.svg"
                                           << "--depth=1 ";
    // The name --like has no extension, so the format must be given.
    QTest::newRow("as the output's value, given with =")
        << QStringList {"--output=--like", "--format=svg"} << 0 << "--like"
        << "--depth=1 ";
    // -c takes --like for its value, which leaves star.svg as a stray argument. The message must
    // name that one, not the colour.
    QTest::newRow("as the colour's value")
        << QStringList {"-c", "--like", "star.svg", "-o", "copy.svg"} << 2 << ""
        << "unexpected argument 'star.svg'";
    QTest::newRow("as the colour's value, with a file name")
        << QStringList {"-o", "copy.svg", "-c", "--like=star.svg"} << 2 << ""
        << "--color";
    QTest::newRow("after --") << QStringList {"-o", "copy.svg", "--", "--like", "star.svg"} << 2 << ""
                              << "unexpected argument '--like'";
    QTest::newRow("after --, with =") << QStringList {"-o", "copy.svg", "--", "--like=star.svg"} << 2 << ""
                                      << "unexpected argument '--like=star.svg'";
    // The second --like is the value of the first and so names a file, which does not exist.
    QTest::newRow("its own value, a file that is not there")
        << QStringList {"--like", "--like", "-o", "copy.svg"} << 2 << ""
        << "cannot read '--like'";
    QTest::newRow("with no file") << QStringList {"-o", "copy.svg", "--like"} << 2 << ""
                                  << "--like";
    // The record's options go where --like stood: the options before it are
    // overridden, those after it are kept, whichever name they are given by.
    QTest::newRow("between two names of one option")
        << QStringList {"-o", "first.svg", "--like", "star.svg", "--output", "copy.svg", "-d", "3"} << 0
        << "copy.svg"
        << "--depth=3 ";
}

void tst_Record::likeIsReadOnlyAsAnOption()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, written);
    QFETCH(QString, said);

    // Depth 5 is neither the default 1 nor the 3 of the last row, so the depth in a result tells
    // where it came from.
    Run run = tool.run({"-d", "5", "-o", tool.path("star.svg")});
    QVERIFY2(run.status == 0, run.err.constData());
    QList<QByteArray> words;
    for (const QString& argument : arguments)
        words << argument.toUtf8();
    // 99 is none of the statuses the rows expect, so a cd that fails cannot pass for an answer of
    // the tool. The change of directory lets the rows use bare file names.
    run = tool.runInShell(QStringLiteral("cd '%1' || exit 99").arg(tool.scratchDir()), words);
    QVERIFY2(run.status == status, run.err.constData());
    // Hidden files are listed too, so a leftover whose name begins with a dot would also be found.
    QStringList made = QDir(tool.scratchDir()).entryList(QDir::Files | QDir::Hidden);
    made.removeOne(QStringLiteral("star.svg"));
    QCOMPARE(made, written.isEmpty() ? QStringList() : QStringList {written});
    if (status != 0) {
        const QList<QByteArray> lines = run.err.trimmed().split('\n');
        QVERIFY2(lines.size() == 1 && lines.front().startsWith("hexagram-render: "), run.err.constData());
        QVERIFY2(lines.front().contains(said.toUtf8()), run.err.constData());
        return;
    }
    QFile file(tool.path(written));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    // The trailing space in the expected text makes the option's value end there, so that
    // --depth=1 would not also match a longer number.
    QVERIFY2(content.contains("hexagram-render " + said.toUtf8()), content.left(600).constData());
}

void tst_Record::aBuildDateMakesThePdfAgain()
{
    if (QStandardPaths::findExecutable("pdfinfo").isEmpty())
        QSKIP("pdfinfo is not installed (scripts/install-deps.sh --test installs it)");
    const QString first = tool.path("first.pdf"), second = tool.path("second.pdf");
    // The two runs follow one another at the same given date. Their bytes can agree only if
    // nothing else in the PDF changes from run to run.
    for (const QString& file : {first, second}) {
        const Run run = runAt(buildDate, {"-d", "4", "-f", "-o", file});
        QVERIFY2(run.status == 0, run.err.constData());
    }
    QFile a(first), b(second);
    QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    QVERIFY(a.readAll() == b.readAll());
    QString error;
    // 1700000000 seconds read back as a date. The Z at the end says that it is stored as UTC, not
    // as the machine's local time.
    QCOMPARE(recordFields(first, "pdf", &error).value("CreationDate"), "2023-11-14T22:13:20Z");
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

void tst_Record::aBadBuildDateIsRefused_data()
{
    QTest::addColumn<QString>("date");
    QTest::newRow("not a number") << "yesterday";
    QTest::newRow("negative") << "-1";
    QTest::newRow("a fraction") << "1700000000.5";
    // The first second of the year 10000 in UTC; 253402300799 would still be in 9999.
    QTest::newRow("past the year 9999") << "253402300800";
    // A variable that is set but empty is refused, unlike one that is not set at all.
    QTest::newRow("empty") << "";
    // The last two rows hold a good number with one blank character beside it, which a number
    // parser that skips white space would accept.
    QTest::newRow("a newline after the number") << "1700000000\n";
    QTest::newRow("a space before the number") << " 1700000000";
}

void tst_Record::aBadBuildDateIsRefused()
{
    QFETCH(QString, date);
    const QString file = tool.path("star.pdf");
    QProcessEnvironment env = tool.environment();
    // Set directly and not through runAt, which would take the variable away for the empty row and
    // so test nothing.
    env.insert(QStringLiteral("SOURCE_DATE_EPOCH"), date);
    const Run run = runProgram(RenderTool::program(), {"-o", file}, env);
    QCOMPARE(run.status, 2);
    const QList<QByteArray> lines = run.err.trimmed().split('\n');
    QVERIFY2(lines.size() == 1 && lines.front().contains("SOURCE_DATE_EPOCH"), run.err.constData());
    QVERIFY(!QFile::exists(file));
}

// Making and saving a QImage takes no window system, so a core application is enough.
QTEST_GUILESS_MAIN(tst_Record)
#include "tst_record.moc"
