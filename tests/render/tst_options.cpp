// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// hexagram-render's options, each of them, as its help lists it, as its
// command line takes it and as a picture's record writes it and reads it
// back: the four agree, and a range stops where the help says it does.
#include "apngwriter.h"
#include "commandoptions.h"
#include "exportpicture.h"
#include "options.h"
#include "pictureformat.h"
#include "picturerecord.h"

#include <QCommandLineParser>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A value other than the default for each option that takes one, as a
// person would give it. An option added to the table needs one here.
const QHash<QString, QString> examples = {
    {QStringLiteral("depth"), QStringLiteral("5")},
    {QStringLiteral("color"), QStringLiteral("#336699")},
    {QStringLiteral("background"), QStringLiteral("#102040")},
    {QStringLiteral("size"), QStringLiteral("300x200")},
    {QStringLiteral("dpi"), QStringLiteral("300")},
    {QStringLiteral("frame-time"), QStringLiteral("250")},
    {QStringLiteral("pause"), QStringLiteral("1000")},
    {QStringLiteral("like"), QStringLiteral("recorded.svg")},
    {QStringLiteral("output"), QStringLiteral("star.svg")},
    {QStringLiteral("format"), QStringLiteral("svg")},
};

// What an option needs beside it to be taken, where not only a file to
// write: an animation's a range of depths, in a PNG.
const QStringList animated {
    QStringLiteral("--depth=1-3"), QStringLiteral("--animate"), QStringLiteral("--output=star.png")};
const QHash<QString, QStringList> companions = {
    {QStringLiteral("animate"), animated},
    {QStringLiteral("frame-time"), animated},
    {QStringLiteral("pause"), animated},
};

const AnimationOptions* animationOf(const RenderOptions& options)
{
    return options.animation ? &*options.animation : nullptr;
}

// The word the command line gets for `option`: "--depth=5", "--fill".
QString wordFor(const CommandOption& option)
{
    const QString word = QStringLiteral("--") + option.longName();
    return option.valueName.isEmpty() ? word : word + QLatin1Char('=') + examples.value(option.longName());
}

struct Parsed
{
    std::optional<RenderOptions> options;
    QString error;
};

Parsed parsed(const QStringList& words)
{
    QCommandLineParser parser;
    declareOptions(parser);
    Parsed result;
    if (!parser.parse(QStringList {QStringLiteral("hexagram-render")} + words)) {
        result.error = parser.errorText();
        return result;
    }
    const std::optional<GivenOptions> given = givenOptions(parser, &result.error);
    if (given)
        result.options = readOptions(*given, &result.error);
    return result;
}

// The help as it is printed, its lines joined where it wraps them.
QString help()
{
    QCommandLineParser parser;
    declareOptions(parser);
    return helpText(parser).simplified();
}

} // namespace

class tst_Options : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void helpCommandLineAndRecordAgree_data();
    void helpCommandLineAndRecordAgree();
    void rangesEndWhereTheHelpSays_data();
    void rangesEndWhereTheHelpSays();

private:
    QTemporaryDir dir;
    // A picture hexagram wrote, for --like.
    QString recorded;
};

void tst_Options::initTestCase()
{
    QVERIFY(dir.isValid());
    QVERIFY(QDir::setCurrent(dir.path()));
    recorded = dir.filePath(examples.value(QStringLiteral("like")));
    const QString problem
        = exportPicture(FigureParameters(), PictureOptions(), *formatNamed(QStringLiteral("svg")), recorded);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

void tst_Options::helpCommandLineAndRecordAgree_data()
{
    QTest::addColumn<QString>("name");
    for (const CommandOption& option : commandOptionTable())
        QTest::newRow(qPrintable(QStringLiteral("--") + option.longName())) << option.longName();
}

// Given on the command line, the option is in the help with its value's
// name and text; the record of the picture it makes writes it as it was
// given (or not at all, for an option that draws nothing), and reads it
// back from the file, which gives the same picture again.
void tst_Options::helpCommandLineAndRecordAgree()
{
    QFETCH(QString, name);
    const CommandOption& option = *commandOption(name);
    if (!option.valueName.isEmpty() && !examples.contains(name))
        QFAIL(qPrintable(QStringLiteral("no example value for --%1: add one to this test").arg(name)));

    const QString listed = option.names.size() > 1
        ? QStringLiteral("-%1, --%2").arg(option.names.constFirst(), name)
        : QStringLiteral("--") + name;
    const QString value
        = option.valueName.isEmpty() ? QString() : QStringLiteral(" <%1>").arg(option.valueName);
    QVERIFY2(
        help().contains(listed + value + QLatin1Char(' ') + option.help.simplified()), qPrintable(help()));

    const QString word = wordFor(option);
    QStringList words {word};
    if (companions.contains(name))
        words << companions.value(name);
    else if (name != QLatin1String("output"))
        words << QStringLiteral("--output=star.svg");
    const Parsed given = parsed(words);
    QVERIFY2(given.options, qPrintable(given.error));
    const RenderOptions defaults = *parsed({QStringLiteral("--output=star.svg")}).options;

    const QStringList record = PictureRecord::commandOptions(
        given.options->figure, given.options->picture, animationOf(*given.options));
    if (option.recorded) {
        QVERIFY2(record.contains(word), qPrintable(record.join(QLatin1Char(' '))));
        QVERIFY(given.options->figure != defaults.figure || given.options->picture != defaults.picture
            || given.options->animation != defaults.animation);
    } else {
        QCOMPARE(record, PictureRecord::commandOptions(defaults.figure, defaults.picture));
    }

    // An animation's record is in its animated PNG, every other in an SVG.
    const bool animation = given.options->animation.has_value();
    const QString file = dir.filePath(animation ? QStringLiteral("again.png") : QStringLiteral("again.svg"));
    QString problem;
    if (animation) {
        const QByteArray png = animatedPng(
            given.options->figure, given.options->picture, *given.options->animation, &problem, {});
        QVERIFY2(!png.isEmpty(), qPrintable(problem));
        problem = writePictureFile(png, file);
    } else {
        problem = exportPicture(
            given.options->figure, given.options->picture, *formatNamed(QStringLiteral("svg")), file);
    }
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    const std::optional<QStringList> read = PictureRecord::readOptions(file, &problem);
    QVERIFY2(read, qPrintable(problem));
    QCOMPARE(*read, record);
    const Parsed again = parsed(*read
        + QStringList {
            animation ? QStringLiteral("--output=star.png") : QStringLiteral("--output=star.svg")});
    QVERIFY2(again.options, qPrintable(again.error));
    QCOMPARE(again.options->figure, given.options->figure);
    QCOMPARE(again.options->picture, given.options->picture);
    QVERIFY(again.options->animation == given.options->animation);
}

void tst_Options::rangesEndWhereTheHelpSays_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("high");
    QTest::newRow("--depth") << "depth" << FigureParameters::minDepth << FigureParameters::maxDepth;
    // The largest any format takes, an SVG's, as the test's file is.
    QTest::newRow("--size") << "size" << PictureOptions::minSide
                            << formatNamed(QStringLiteral("svg"))->maxSide;
    QTest::newRow("--dpi") << "dpi" << PictureOptions::minDpi << PictureOptions::maxDpi;
}

// The help names the range of the type the option sets; the command line
// takes both ends and refuses one step beyond each, with what a value must
// be.
void tst_Options::rangesEndWhereTheHelpSays()
{
    QFETCH(QString, name);
    QFETCH(int, low);
    QFETCH(int, high);
    const CommandOption& option = *commandOption(name);
    QVERIFY(option.help.contains(QStringLiteral("%1 to %2").arg(low).arg(high)));
    QVERIFY(option.expected.contains(QStringLiteral("from %1 to %2").arg(low).arg(high)));
    const auto given = [&](int value) {
        return parsed({QStringLiteral("--%1=%2").arg(name).arg(value), QStringLiteral("--output=star.svg")});
    };
    for (const int value : {low, high})
        QVERIFY2(given(value).options, qPrintable(given(value).error));
    for (const int value : {low - 1, high + 1}) {
        const Parsed refused = given(value);
        QVERIFY(!refused.options);
        QCOMPARE(
            refused.error, QStringLiteral("--%1 must be %2, not '%3'").arg(name, option.expected).arg(value));
    }
}

QTEST_GUILESS_MAIN(tst_Options)
#include "tst_options.moc"
