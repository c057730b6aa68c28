// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// picturerecord.cpp: the record every picture file carries, written and read
// back.
#include "picturerecord.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimeZone>
#include <QXmlStreamReader>

#include <zlib.h>

namespace PictureRecord {

namespace {

const QString commandLead = QStringLiteral("Made again with: hexagram-render ");

QString colourName(const QColor& colour)
{
    return colour.name(QColor::HexRgb);
}

// Plain words for the figure and the picture, on one line.
QString inWords(
    const FigureParameters& figure, const PictureOptions& options, const AnimationOptions* animation)
{
    QStringList words;
    if (animation)
        words << QStringLiteral("Growing from depth %1 to %2, %3 ms a depth and %4 ms on the last")
                     .arg(figure.depth)
                     .arg(animation->lastDepth)
                     .arg(animation->frameMs)
                     .arg(animation->pauseMs);
    else
        words << QStringLiteral("Depth %1").arg(figure.depth);
    words << (figure.fill ? QStringLiteral("filled triangles") : QStringLiteral("outlined triangles"));
    words << (figure.shaded ? QStringLiteral("each level shaded by its depth")
                            : QStringLiteral("every level in the base colour"));
    words << QStringLiteral("base colour %1").arg(colourName(figure.base));
    words << (options.transparent()
            ? QStringLiteral("no background (transparent)")
            : QStringLiteral("background %1").arg(backgroundName(options.background)));
    words << (options.smooth ? QStringLiteral("smooth edges")
                             : QStringLiteral("hard edges in a PNG, as on screen"));
    constexpr double mmPerPoint = 25.4 / 72;
    words << QStringLiteral("%1 x %2 pixels").arg(options.width).arg(options.height);
    words << QStringLiteral("printed at %1 dpi, %2 x %3 mm")
                 .arg(options.dpi)
                 .arg(options.points(options.width) * mmPerPoint, 0, 'f', 1)
                 .arg(options.points(options.height) * mmPerPoint, 0, 'f', 1);
    return words.join(QStringLiteral(", ")) + QLatin1Char('.');
}

// A word of the command as commandOptions() writes them: an option the
// record may set, and a short value of letters, digits and #.
bool isRecordedOption(const QString& word)
{
    static const QRegularExpression form(
        QStringLiteral("^--(depth|fill|shade|color|background|size|smooth|dpi|animate|frame-time|pause)"
                       "(=[A-Za-z0-9#-]{1,16})?$"));
    return form.match(word).hasMatch();
}

// The command's options from a description, or nothing where it holds no
// command of the recorded form.
std::optional<QStringList> optionsOfDescription(const QString& description)
{
    for (const QString& line : description.split(QLatin1Char('\n'))) {
        if (!line.startsWith(commandLead))
            continue;
        QStringList words = line.mid(commandLead.size()).split(QLatin1Char(' '));
        const qsizetype output = words.indexOf(QStringLiteral("-o"));
        if (output < 0 || output != words.size() - 2)
            return std::nullopt;
        words.resize(output);
        for (const QString& word : words)
            if (!isRecordedOption(word))
                return std::nullopt;
        return words;
    }
    return std::nullopt;
}

quint32 bigEndian(const char* bytes)
{
    const auto* b = reinterpret_cast<const uchar*>(bytes);
    return quint32(b[0]) << 24 | quint32(b[1]) << 16 | quint32(b[2]) << 8 | quint32(b[3]);
}

// The text chunks before the picture's data. Every chunk is read whole and
// its checksum checked; a text chunk longer than any record is refused
// unread.
std::optional<QString> pngDescription(const QByteArray& head, QString* why)
{
    qsizetype at = 8;
    QString software, description;
    while (true) {
        if (head.size() - at < 8) {
            *why = QStringLiteral("it ends before its picture begins");
            return std::nullopt;
        }
        const quint32 length = bigEndian(head.constData() + at);
        const QByteArray type = head.mid(at + 4, 4);
        if (type == "IDAT" || type == "IEND")
            break;
        if (type == "tEXt" && length > maxTextBytes) {
            *why = QStringLiteral("a text chunk of %1 bytes is longer than any hexagram writes").arg(length);
            return std::nullopt;
        }
        const qsizetype room = head.size() - at - 12;
        if (room < 0 || qint64(length) > qint64(room)) {
            *why = QStringLiteral("it ends inside a chunk, or has too much before its picture");
            return std::nullopt;
        }
        const char* data = head.constData() + at + 8;
        const uLong sum = crc32(crc32(0, nullptr, 0),
            reinterpret_cast<const Bytef*>(head.constData() + at + 4), static_cast<uInt>(length + 4));
        if (sum != bigEndian(data + length)) {
            *why = QStringLiteral("its %1 chunk is damaged").arg(QString::fromLatin1(type.toHex()));
            return std::nullopt;
        }
        if (type == "tEXt") {
            const QByteArray chunk(data, length);
            const qsizetype zero = chunk.indexOf('\0');
            const QByteArray key = chunk.left(zero);
            const QString text = QString::fromLatin1(chunk.mid(zero + 1));
            if (key == softwareKey.toLatin1())
                software = text;
            else if (key == descriptionKey.toLatin1())
                description = text;
        }
        at += 12 + qsizetype(length);
    }
    if (!software.startsWith(QStringLiteral("hexagram "))) {
        *why = QStringLiteral("it was not written by hexagram");
        return std::nullopt;
    }
    return description;
}

// The <desc> of an SVG whose root is an SVG element; no document type is
// taken, so that no entity is ever expanded.
std::optional<QString> svgDescription(const QByteArray& head, QString* why)
{
    QXmlStreamReader xml(head);
    bool inRoot = false;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference:
            *why = QStringLiteral("it declares a document type, which hexagram's files never do");
            return std::nullopt;
        case QXmlStreamReader::StartElement:
            if (!inRoot) {
                if (xml.name() != QLatin1String("svg")
                    || xml.namespaceUri() != QLatin1String("http://www.w3.org/2000/svg")) {
                    *why = QStringLiteral("it is not an SVG picture");
                    return std::nullopt;
                }
                inRoot = true;
            } else if (xml.name() == QLatin1String("desc")) {
                const QString text = xml.readElementText();
                if (xml.hasError())
                    break;
                if (text.size() > maxTextBytes) {
                    *why = QStringLiteral("its description is longer than any hexagram writes");
                    return std::nullopt;
                }
                return text;
            } else if (xml.name() != QLatin1String("title")) {
                // hexagram writes the record before anything it draws.
                *why = QStringLiteral("it has no record of the figure");
                return std::nullopt;
            } else {
                xml.skipCurrentElement();
            }
            break;
        default:
            break;
        }
    }
    *why = inRoot ? QStringLiteral("its record is damaged or cut short")
                  : QStringLiteral("it is not an SVG picture");
    return std::nullopt;
}

// A PDF literal string from `at`, just after its opening parenthesis, as the
// PDF writer escapes them: \\, \( and \) only.
std::optional<QString> pdfString(const QByteArray& text, qsizetype at)
{
    QByteArray value;
    for (; at < text.size(); ++at) {
        const char c = text.at(at);
        if (c == ')')
            return QString::fromLatin1(value);
        if (c == '\\') {
            if (++at >= text.size())
                return std::nullopt;
            const char next = text.at(at);
            if (next == 'n')
                value += '\n';
            else if (next == '\\' || next == '(' || next == ')')
                value += next;
            else
                return std::nullopt;
        } else if (c == '(' || c == '\r' || c == '\n') {
            return std::nullopt;
        } else {
            value += c;
        }
        if (value.size() > maxTextBytes)
            return std::nullopt;
    }
    return std::nullopt;
}

// The Subject of the document information, which hexagram's PDF keeps in its
// first object.
std::optional<QString> pdfDescription(const QByteArray& head, QString* why)
{
    const qsizetype start = head.indexOf("\n1 0 obj\n<<\n");
    const qsizetype end = start < 0 ? -1 : head.indexOf("\n>>\nendobj\n", start);
    if (start < 0 || start > 64 || end < 0) {
        *why = QStringLiteral("it has no record of the figure");
        return std::nullopt;
    }
    const QByteArray info = head.mid(start, end - start + 1);
    const auto field = [&](const QByteArray& key) -> std::optional<QString> {
        const qsizetype at = info.indexOf("\n/" + key + " (");
        if (at < 0)
            return std::nullopt;
        return pdfString(info, at + key.size() + 4);
    };
    const std::optional<QString> creator = field("Creator");
    if (!creator || !creator->startsWith(QStringLiteral("hexagram "))) {
        *why = QStringLiteral("it was not written by hexagram");
        return std::nullopt;
    }
    std::optional<QString> subject = field("Subject");
    if (!subject) {
        *why = QStringLiteral("its record is damaged");
        return std::nullopt;
    }
    return subject;
}

} // namespace

QString title(const FigureParameters& figure, const AnimationOptions* animation)
{
    if (animation)
        return QStringLiteral("Hexagram fractal, growing from depth %1 to %2")
            .arg(figure.depth)
            .arg(animation->lastDepth);
    return QStringLiteral("Hexagram fractal, depth %1").arg(figure.depth);
}

QString software()
{
    return QStringLiteral("hexagram " HEXAGRAM_VERSION);
}

QString backgroundName(const QColor& background)
{
    if (background.alpha() == 0)
        return QStringLiteral("transparent");
    if (background == QColor(Qt::black))
        return QStringLiteral("black");
    return colourName(background);
}

QStringList commandOptions(
    const FigureParameters& figure, const PictureOptions& options, const AnimationOptions* animation)
{
    QStringList words {animation ? QStringLiteral("--depth=%1-%2").arg(figure.depth).arg(animation->lastDepth)
                                 : QStringLiteral("--depth=%1").arg(figure.depth)};
    if (figure.fill)
        words << QStringLiteral("--fill");
    if (figure.shaded)
        words << QStringLiteral("--shade");
    words << QStringLiteral("--color=") + colourName(figure.base);
    words << QStringLiteral("--background=") + backgroundName(options.background);
    words << QStringLiteral("--size=%1x%2").arg(options.width).arg(options.height);
    if (options.smooth)
        words << QStringLiteral("--smooth");
    words << QStringLiteral("--dpi=%1").arg(options.dpi);
    if (animation)
        words << QStringLiteral("--animate") << QStringLiteral("--frame-time=%1").arg(animation->frameMs)
              << QStringLiteral("--pause=%1").arg(animation->pauseMs);
    return words;
}

QString description(const FigureParameters& figure, const PictureOptions& options, const QString& extension,
    const AnimationOptions* animation)
{
    return inWords(figure, options, animation) + QLatin1Char('\n') + commandLead
        + commandOptions(figure, options, animation).join(QLatin1Char(' ')) + QStringLiteral(" -o hexagram.")
        + extension;
}

QString dateProblem()
{
    if (!qEnvironmentVariableIsSet("SOURCE_DATE_EPOCH"))
        return {};
    const QByteArray value = qgetenv("SOURCE_DATE_EPOCH");
    // Anchored whole: "$" would also match before a last newline.
    static const QRegularExpression digits(
        QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{1,12}")));
    const bool allDigits = digits.match(QString::fromLatin1(value)).hasMatch();
    bool ok = false;
    const qint64 seconds = value.toLongLong(&ok);
    // A date a PDF can hold: up to the year 9999.
    if (!allDigits || !ok || seconds > 253402300799)
        return QStringLiteral("SOURCE_DATE_EPOCH must be a whole number of seconds since 1970, not '%1'")
            .arg(QString::fromLatin1(value.left(40)));
    return {};
}

QDateTime date()
{
    if (qEnvironmentVariableIsSet("SOURCE_DATE_EPOCH") && dateProblem().isEmpty())
        return QDateTime::fromSecsSinceEpoch(qgetenv("SOURCE_DATE_EPOCH").toLongLong(), QTimeZone::utc());
    return QDateTime::currentDateTimeUtc();
}

std::optional<QStringList> readOptions(const QString& path, QString* error)
{
    // Not a pipe, whose opening would wait for a writer, nor a device.
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) {
        *error = QStringLiteral("cannot take the figure from '%1': it is not a regular file").arg(path);
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read '%1': %2").arg(path, file.errorString());
        return std::nullopt;
    }
    const QByteArray head = file.read(maxHeadBytes);
    QString why;
    std::optional<QString> description;
    if (head.startsWith("\x89PNG\r\n\x1a\n"))
        description = pngDescription(head, &why);
    else if (head.startsWith("%PDF-"))
        description = pdfDescription(head, &why);
    else if (head.startsWith("<?xml") || head.startsWith("<svg"))
        description = svgDescription(head, &why);
    else
        why = QStringLiteral("it is not a PNG, an SVG or a PDF");
    if (description && description->isEmpty())
        why = QStringLiteral("it has no record of the figure");
    std::optional<QStringList> options;
    if (description && why.isEmpty()) {
        options = optionsOfDescription(*description);
        if (!options)
            why = QStringLiteral("its record is damaged");
    }
    if (!options)
        *error = QStringLiteral("cannot take the figure from '%1': %2").arg(path, why);
    return options;
}

} // namespace PictureRecord
