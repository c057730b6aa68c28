// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// options.cpp: hexagram-render's command line, read and checked before
// anything is drawn.
#include "options.h"

#include "commandoptions.h"
#include "picturefile.h"
#include "pictureformat.h"
#include "picturerecord.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// Digits 0 to 9 only, as written: toInt() would also take spaces around the
// number and a sign.
std::optional<int> wholeNumber(const QString& text, int low, int high)
{
    // Anchored whole: "$" would also match before a last newline.
    static const QRegularExpression digits(QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{1,9}")));
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    const int value = text.toInt();
    if (value < low || value > high)
        return std::nullopt;
    return value;
}

// The longest side any format takes: what --size reads at all.
int largestSideOfAnyFormat()
{
    int largest = PictureOptions::minSide;
    for (const PictureFormat& format : pictureFormats())
        largest = std::max(largest, format.largestSide(PictureOptions::maxDpi));
    return largest;
}

// N for a square, or WxH.
std::optional<QSize> pictureSize(const QString& text, int largest)
{
    const QStringList sides = text.split(QLatin1Char('x'));
    if (sides.size() > 2)
        return std::nullopt;
    const auto width = wholeNumber(sides.constFirst(), PictureOptions::minSide, largest);
    const auto height = wholeNumber(sides.constLast(), PictureOptions::minSide, largest);
    if (!width || !height)
        return std::nullopt;
    return QSize(*width, *height);
}

// N, or a range A-B of depths from A up to B.
std::optional<std::pair<int, int>> depthRange(const QString& text)
{
    const QStringList ends = text.split(QLatin1Char('-'));
    if (ends.size() > 2)
        return std::nullopt;
    const auto first = wholeNumber(ends.constFirst(), FigureParameters::minDepth, FigureParameters::maxDepth);
    const auto last = wholeNumber(ends.constLast(), FigureParameters::minDepth, FigureParameters::maxDepth);
    if (!first || !last || *first > *last)
        return std::nullopt;
    return std::make_pair(*first, *last);
}

std::optional<QColor> backgroundNamed(const QString& text)
{
    if (text == QLatin1String("transparent"))
        return QColor(Qt::transparent);
    return colourNamed(text);
}

// --format if given, else the output's extension. The first format is the
// default, for a name without an extension, a device such as /dev/stdout, or
// - for standard output.
const PictureFormat* pictureFormat(const GivenOptions& given, const QString& output, QString* error)
{
    if (given.values.contains(QStringLiteral("format"))) {
        const QString name = given.values.value(QStringLiteral("format"));
        const PictureFormat* format = formatNamed(name);
        if (!format)
            *error = QStringLiteral("--format must be %1, not '%2'").arg(formatNameList(), name);
        return format;
    }
    const QString extension = output == standardOutputName ? QString() : QFileInfo(output).suffix();
    if (extension.isEmpty())
        return &pictureFormats().front();
    const PictureFormat* format = formatOfExtension(extension);
    if (!format)
        *error
            = QStringLiteral("cannot tell the format of '%1' from '.%2': name the file %3, or give --format")
                  .arg(output, extension, formatExtensionList());
    return format;
}

// The value `given` ends with for `longName`, or the option's default.
QString valueOf(const GivenOptions& given, const QString& longName)
{
    return given.values.value(longName, commandOption(longName)->defaultValue);
}

// "--depth must be a whole number from 1 to 7, not '0'"
QString refused(const QString& longName, const QString& value)
{
    return QStringLiteral("--%1 must be %2, not '%3'")
        .arg(longName, commandOption(longName)->expected, value);
}

// The options parsed by `parser`, in the order given, into `given`: each
// one's last value wins. A --like FILE is handed to `like`, which puts the
// record's options in its place; false where it cannot.
bool collect(const QCommandLineParser& parser, GivenOptions* given,
    const std::function<bool(const QString& file, GivenOptions* given)>& like)
{
    // The parser keeps each option's values in the order given, under all
    // its names at once: the next one of each belongs to its next mention.
    QHash<QString, qsizetype> used;
    for (const QString& name : parser.optionNames()) {
        const auto& table = commandOptionTable();
        const auto option = std::find_if(
            table.cbegin(), table.cend(), [&](const CommandOption& row) { return row.names.contains(name); });
        if (option == table.cend())
            continue;
        const QString longName = option->longName();
        if (option->valueName.isEmpty()) {
            given->values.insert(longName, QString());
            continue;
        }
        const QString value = parser.values(name).at(used[longName]++);
        if (longName != QLatin1String("like"))
            given->values.insert(longName, value);
        else if (!like(value, given))
            return false;
    }
    given->positional = parser.positionalArguments();
    return true;
}

std::optional<int> milliseconds(const GivenOptions& given, const QString& name, QString* error)
{
    const QString text = valueOf(given, name);
    const auto value = wholeNumber(text, AnimationOptions::minMs, AnimationOptions::maxMs);
    if (!value)
        *error = refused(name, text);
    return value;
}

// The most a picture in `format` printed at `dpi` takes, as a message says it.
QString mostOf(const PictureFormat& format, int dpi)
{
    if (format.maxSideInches == 0)
        return QStringLiteral("the most a %1 takes").arg(format.title);
    return QStringLiteral("the most a %1 page of %2 inches takes at %3 dpi; a higher --dpi takes more")
        .arg(format.title)
        .arg(format.maxSideInches)
        .arg(dpi);
}

// The depth, or a range of depths.
QString readDepths(const GivenOptions& given, RenderOptions* options)
{
    const QString depth = valueOf(given, QStringLiteral("depth"));
    const auto range = depthRange(depth);
    if (!range)
        return refused(QStringLiteral("depth"), depth);
    options->figure.depth = static_cast<unsigned char>(range->first);
    options->lastDepth = range->second;
    options->range = depth.contains(QLatin1Char('-'));
    return {};
}

// The print size first, which the largest PDF depends on, then the size as
// `format` takes it, or as the largest any format takes where that is null.
QString readSize(const GivenOptions& given, const PictureFormat* format, RenderOptions* options)
{
    const QString dpi = valueOf(given, QStringLiteral("dpi"));
    const auto dots = wholeNumber(dpi, PictureOptions::minDpi, PictureOptions::maxDpi);
    if (!dots)
        return refused(QStringLiteral("dpi"), dpi);
    options->picture.dpi = *dots;
    const QString size = valueOf(given, QStringLiteral("size"));
    const int largest = format ? format->largestSide(*dots) : largestSideOfAnyFormat();
    const auto value = pictureSize(size, largest);
    if (!value) {
        const bool tooLarge = format && pictureSize(size, largestSideOfAnyFormat());
        return QStringLiteral("--size must be a whole number from 16 to %1, or two as WxH, not '%2'%3")
            .arg(largest)
            .arg(size)
            .arg(tooLarge ? QStringLiteral(" (%1)").arg(mostOf(*format, *dots)) : QString());
    }
    options->picture.width = value->width();
    options->picture.height = value->height();
    return {};
}

QString readColours(const GivenOptions& given, RenderOptions* options)
{
    const QString color = valueOf(given, QStringLiteral("color"));
    const auto base = colourNamed(color);
    if (!base)
        return refused(QStringLiteral("color"), color);
    options->figure.base = *base;
    const QString background = valueOf(given, QStringLiteral("background"));
    const auto colour = backgroundNamed(background);
    if (!colour)
        return refused(QStringLiteral("background"), background);
    options->picture.background = *colour;
    return {};
}

QString readAnimation(const GivenOptions& given, RenderOptions* options)
{
    QString problem;
    const auto frameMs = milliseconds(given, QStringLiteral("frame-time"), &problem);
    const auto pauseMs = frameMs ? milliseconds(given, QStringLiteral("pause"), &problem) : std::nullopt;
    if (!frameMs || !pauseMs)
        return problem;
    if (given.values.contains(QStringLiteral("animate")))
        options->animation = AnimationOptions {options->lastDepth, *frameMs, *pauseMs};
    else if (given.values.contains(QStringLiteral("frame-time"))
        || given.values.contains(QStringLiteral("pause")))
        return QStringLiteral("--%1 is the time of an animation's frame: give --animate too")
            .arg(given.values.contains(QStringLiteral("frame-time")) ? QStringLiteral("frame-time")
                                                                     : QStringLiteral("pause"));
    return {};
}

// Each value on its own, the size as `format` takes it, or as the largest
// any format takes where that is null, as a record's values are checked.
std::optional<RenderOptions> readValues(
    const GivenOptions& given, const PictureFormat* format, QString* error)
{
    if (!given.positional.isEmpty()) {
        *error = QStringLiteral("unexpected argument '%1'").arg(given.positional.constFirst());
        return std::nullopt;
    }
    RenderOptions options;
    options.figure.fill = given.values.contains(QStringLiteral("fill"));
    options.figure.shaded = given.values.contains(QStringLiteral("shade"));
    options.picture.smooth = given.values.contains(QStringLiteral("smooth"));
    for (const QString& problem : {readDepths(given, &options), readSize(given, format, &options),
             readColours(given, &options), readAnimation(given, &options)}) {
        if (!problem.isEmpty()) {
            *error = problem;
            return std::nullopt;
        }
    }
    return options;
}

// The file's name and format, and the values that depend on them.
QString combinationProblem(const RenderOptions& options)
{
    const PictureFormat& format = *options.format;
    const QString placeholder = QStringLiteral("%d");
    if (options.animation) {
        if (!options.range)
            return QStringLiteral("--animate needs a range of depths, such as --depth 1-7");
        if (format.name != QLatin1String("png"))
            return QStringLiteral("--animate makes an animated PNG, not an %1: name the file .png")
                .arg(format.title);
    } else if (options.range && !options.output.contains(placeholder)) {
        return QStringLiteral("a range of depths writes a file a depth, so the name needs %d for the depth, "
                              "as in -o star-%d.%1, not '%2'; or give --animate for one animated PNG")
            .arg(format.extensions.constFirst(), options.output);
    }
    return {};
}

// The options recorded in `file`, put into `given`. The record's values are
// outside input too: checked as the command line's are, and refused as a
// damaged record.
bool takeRecord(const QString& file, GivenOptions* given, QString* error)
{
    const std::optional<QStringList> recorded = PictureRecord::readOptions(file, error);
    if (!recorded)
        return false;
    QCommandLineParser alone;
    declareOptions(alone);
    GivenOptions record;
    QString why;
    const auto noLike = [](const QString&, GivenOptions*) { return false; };
    if (!alone.parse(QStringList {QStringLiteral("hexagram-render")} + *recorded)
        || !collect(alone, &record, noLike) || !readValues(record, nullptr, &why)) {
        *error = QStringLiteral("cannot take the figure from '%1': its record is damaged (%2)")
                     .arg(file, why.isEmpty() ? alone.errorText() : why);
        return false;
    }
    record.values.remove(QStringLiteral("output"));
    for (auto value = record.values.cbegin(); value != record.values.cend(); ++value)
        given->values.insert(value.key(), value.value());
    return true;
}

} // namespace

void declareOptions(QCommandLineParser& parser)
{
    parser.setApplicationDescription(
        QStringLiteral("Draws the hexagram fractal off screen and writes it as a %1 picture.\n"
                       "Every format is drawn on the CPU, with no display and no OpenGL.\n"
                       "Every picture says how it was made; --like takes that back.\n\n"
                       "Examples:\n"
                       "  hexagram-render -d 5 -f -s -c gold --background '#102040' --size 1920x1080 "
                       "--smooth -o pictures/desktop.png\n"
                       "  hexagram-render -d 4 -f --background transparent -o pictures/overlay.png\n"
                       "  hexagram-render --like pictures/overlay.png --size 8192 -o pictures/poster.png\n"
                       "  hexagram-render -d 1-7 -f -s -o series/star-%d.svg\n"
                       "  hexagram-render -d 1-7 -f -s --animate --size 400 -o animation/growing.png\n"
                       "  hexagram-render -d 6 -f --size 3508x4961 --dpi 300 -o print/a4.pdf")
            .arg(formatTitleList()));
    // Not addHelpOption(): its --help-all lists Qt's own options, which this
    // tool does not take, since it reads its options before Qt starts.
    parser.addOption({{"h", "help"}, "Displays this help."});
    parser.addVersionOption();
    parser.addOptions(pictureOptions());
}

QList<QCommandLineOption> pictureOptions()
{
    QList<QCommandLineOption> options;
    for (const CommandOption& option : commandOptionTable())
        options.append({option.names, option.help, option.valueName, option.defaultValue});
    return options;
}

QString helpText(const QCommandLineParser& parser)
{
    // Without an application object the parser cannot name the program.
    return parser.helpText()
        .replace(QStringLiteral("<executable_name>"), QCoreApplication::applicationName())
        .trimmed();
}

std::optional<GivenOptions> givenOptions(const QCommandLineParser& parser, QString* error)
{
    GivenOptions given;
    if (!collect(parser, &given,
            [&](const QString& file, GivenOptions* into) { return takeRecord(file, into, error); }))
        return std::nullopt;
    return given;
}

std::optional<RenderOptions> readOptions(const GivenOptions& given, QString* error)
{
    const QString output = given.values.value(QStringLiteral("output"));
    if (output.isEmpty() && given.positional.isEmpty()) {
        *error = QStringLiteral("no output file: give one with -o FILE");
        return std::nullopt;
    }
    const PictureFormat* format = pictureFormat(given, output, error);
    if (!format)
        return std::nullopt;
    std::optional<RenderOptions> options = readValues(given, format, error);
    if (!options)
        return std::nullopt;
    options->output = output;
    options->format = format;
    if (const QString problem = combinationProblem(*options); !problem.isEmpty()) {
        *error = problem;
        return std::nullopt;
    }
    return options;
}

std::vector<std::pair<FigureParameters, QString>> RenderOptions::files() const
{
    if (animation || !range) {
        QString name = output;
        if (!animation)
            name.replace(QStringLiteral("%d"), QString::number(figure.depth));
        return {{figure, name}};
    }
    std::vector<std::pair<FigureParameters, QString>> each;
    for (int depth = figure.depth; depth <= lastDepth; ++depth) {
        FigureParameters atDepth = figure;
        atDepth.depth = static_cast<unsigned char>(depth);
        each.emplace_back(atDepth, QString(output).replace(QStringLiteral("%d"), QString::number(depth)));
    }
    return each;
}

std::optional<QColor> colourNamed(const QString& text)
{
    // QColor takes more: #rgb, #aarrggbb and longer forms, names with
    // spaces in and around them, and "transparent", which draws nothing.
    static const QRegularExpression form(
        QRegularExpression::anchoredPattern(QStringLiteral("#[0-9A-Fa-f]{6}|[A-Za-z]+")));
    if (!form.match(text).hasMatch() || text.compare(QLatin1String("transparent"), Qt::CaseInsensitive) == 0)
        return std::nullopt;
    const QColor colour = QColor::fromString(text);
    if (!colour.isValid())
        return std::nullopt;
    return colour;
}

// Backslashes are left as they are, so text that has been through here once comes out unchanged a
// second time. fail() in main.cpp relies on this when its message already quotes a printable()
// argument.
QString printable(const QByteArray& text)
{
    QString shown;
    const auto escaped = [&](uchar byte) {
        switch (byte) {
        case '\n':
            return QStringLiteral("\\n");
        case '\t':
            return QStringLiteral("\\t");
        case '\r':
            return QStringLiteral("\\r");
        default:
            return QStringLiteral("\\x%1").arg(byte, 2, 16, QLatin1Char('0'));
        }
    };
    for (qsizetype i = 0; i < text.size();) {
        const auto byte = static_cast<uchar>(text[i]);
        if (byte >= 0x80) {
            // One character of UTF-8 text, if the bytes from here are one.
            const QByteArray piece = text.mid(i, byte >= 0xf0 ? 4 : byte >= 0xe0 ? 3 : 2);
            // Bad bytes decode to U+FFFD, which encodes to other bytes than piece. So C3 A9 is
            // kept as one character, while C3 28 fails the comparison and gives \xc3, then "(" on
            // the next turn. C2 85 survives the comparison but is a control character, and becomes
            // \xc2\x85. The comparison comes first because a byte order mark decodes to an empty
            // string, which has no at(0).
            const QString character = QString::fromUtf8(piece);
            if (character.toUtf8() == piece && character.at(0).category() != QChar::Other_Control) {
                shown += character;
                i += piece.size();
                continue;
            }
        }
        shown += byte >= 0x20 && byte < 0x7f ? QString(QLatin1Char(char(byte))) : escaped(byte);
        // Only one byte is passed over, so that a good character right after a bad byte is still
        // found.
        ++i;
    }
    return shown;
}

bool isText(const char* argument)
{
    const QByteArray bytes(argument);
    // A lone byte E9 decodes to U+FFFD and comes back as EF BF BD, so the two differ.
    return QFile::encodeName(QFile::decodeName(bytes)) == bytes;
}

namespace {

// Every option the tool takes, by each of its names.
QList<QCommandLineOption> everyOption()
{
    QList<QCommandLineOption> every = pictureOptions();
    every << QCommandLineOption({"h", "help"}, {}) << QCommandLineOption({"v", "version"}, {});
    return every;
}

const QCommandLineOption* optionNamed(const QList<QCommandLineOption>& options, const QString& name)
{
    for (const QCommandLineOption& option : options)
        if (option.names().contains(name))
            return &option;
    return nullptr;
}

QString dashed(const QString& name)
{
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

// The edits that make `a` into `b`, each a letter put in, left out or changed.
qsizetype editDistance(const QString& a, const QString& b)
{
    std::vector<qsizetype> row(static_cast<size_t>(b.size()) + 1);
    for (size_t j = 0; j < row.size(); ++j)
        row[j] = qsizetype(j);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        qsizetype diagonal = row[0];
        row[0] = i;
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const qsizetype above = row[static_cast<size_t>(j)];
            row[static_cast<size_t>(j)] = std::min({above + 1, row[static_cast<size_t>(j) - 1] + 1,
                diagonal + (a.at(i - 1) == b.at(j - 1) ? 0 : 1)});
            diagonal = above;
        }
    }
    return row.back();
}

// The long option a mistyped one most likely means: the one option that
// begins with it ("-b", "--back"), or else one at most two letters from it
// ("--colour", "--sise").
QString likelyLongOption(const QList<QCommandLineOption>& options, const QString& name)
{
    QStringList beginning;
    QString closest;
    qsizetype least = 3;
    for (const QCommandLineOption& option : options) {
        const QString& full = option.names().constLast();
        if (full.size() < 2)
            continue;
        if (full.startsWith(name))
            beginning << full;
        const qsizetype distance = editDistance(name, full);
        if (name.size() > 2 && distance < least) {
            least = distance;
            closest = full;
        }
    }
    return beginning.size() == 1 ? beginning.constFirst() : closest;
}

// The long option taking a value whose name begins with the letter of the
// short option `letter`, which takes none: "-s 1600" most likely means
// --size, "-f svg" --format; of two, the shorter name.
QString valueOptionOfLetter(
    const QList<QCommandLineOption>& options, const QString& letter, const QString& value)
{
    QString likely;
    for (const QCommandLineOption& option : options) {
        const QString& full = option.names().constLast();
        if (full.size() > 1 && full.startsWith(letter) && !option.valueName().isEmpty()
            && !option.names().contains(letter) && (likely.isEmpty() || full.size() < likely.size()))
            likely = full;
    }
    return likely.isEmpty() ? QString() : QStringLiteral("did you mean '--%1 %2'?").arg(likely, value);
}

QString unknown(const QList<QCommandLineOption>& options, const QString& name)
{
    QString message = QStringLiteral("unknown option '%1'").arg(dashed(name));
    // A letter that names no short option, or a capital, most likely means
    // the long option it begins.
    const QString likely = likelyLongOption(options, name.toLower());
    if (likely.isEmpty() || likely == name)
        return message;
    return message + QStringLiteral(": did you mean '--%1'?").arg(likely);
}

} // namespace

QString commandLineProblem(const QStringList& arguments, const QString& fallback)
{
    const QList<QCommandLineOption> options = everyOption();
    const auto needsValue = [&](const QString& name) {
        const QCommandLineOption* option = optionNamed(options, name);
        return option && !option->valueName().isEmpty();
    };
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument == QLatin1String("--"))
            break;
        if (argument.startsWith(QLatin1String("--"))) {
            const qsizetype equals = argument.indexOf(QLatin1Char('='));
            const QString name = argument.mid(2, equals < 0 ? -1 : equals - 2);
            if (!optionNamed(options, name))
                return unknown(options, name);
            if (equals >= 0 && !needsValue(name))
                return QStringLiteral("'--%1' takes no value, not '%2'").arg(name, argument.mid(equals + 1));
            if (equals < 0 && needsValue(name) && ++i == arguments.size())
                return QStringLiteral("'--%1' needs a value").arg(name);
            continue;
        }
        if (argument.startsWith(QLatin1Char('-')) && argument.size() > 1) {
            // Short options run together, "-fs"; one that takes a value
            // takes the rest of the word, or else the next.
            for (qsizetype j = 1; j < argument.size(); ++j) {
                const QString letter = argument.mid(j, 1);
                if (!optionNamed(options, letter))
                    return unknown(options, letter);
                if (!needsValue(letter))
                    continue;
                if (j + 1 == argument.size() && ++i == arguments.size())
                    return QStringLiteral("'-%1' needs a value").arg(letter);
                break;
            }
            continue;
        }
        QString message = QStringLiteral("unexpected argument '%1'").arg(argument);
        const QString& before = arguments.at(i - 1);
        if (i > 1 && before.size() >= 2 && before.at(0) == QLatin1Char('-')
            && before.at(1) != QLatin1Char('-')) {
            const QString letter = before.right(1);
            const QString hint = valueOptionOfLetter(options, letter, argument);
            const QCommandLineOption* option = optionNamed(options, letter);
            if (!hint.isEmpty() && option)
                message += QStringLiteral(": -%1 is --%2, which takes no value; %3")
                               .arg(letter, option->names().constLast(), hint);
        }
        return message;
    }
    return fallback;
}
