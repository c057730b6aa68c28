// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// hexagram-render's progress line: on a terminal it says the stage and how
// far, and is wiped at the end; a pipe, or a render quicker than the delay,
// gets nothing at all.
#include "progressline.h"

#include <QTest>

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <vector>

namespace {

struct Step
{
    ExportStage stage;
    double done;
};

// The two ends of a terminal or of a pipe: the line writes to one, the test
// reads the other.
class Channel
{
public:
    explicit Channel(bool terminal)
    {
        std::array<int, 2> ends {-1, -1};
        const bool made = terminal ? openpty(ends.data(), ends.data() + 1, nullptr, nullptr, nullptr) == 0
                                   : pipe(ends.data()) == 0;
        if (!made)
            return;
        // openpty gives (terminal's reading end, program's end); pipe gives
        // (reading end, writing end): the same order.
        readEnd = ends[0];
        fcntl(readEnd, F_SETFL, O_NONBLOCK);
        stream = fdopen(ends[1], "w");
    }
    ~Channel()
    {
        if (stream)
            std::fclose(stream);
        if (readEnd >= 0)
            close(readEnd);
    }
    Channel(const Channel&) = delete;
    Channel& operator=(const Channel&) = delete;

    FILE* writer() const { return stream; }
    QByteArray written() const
    {
        QByteArray all;
        std::array<char, 4096> buffer {};
        ssize_t got = 0;
        while ((got = read(readEnd, buffer.data(), buffer.size())) > 0)
            all.append(buffer.data(), got);
        return all;
    }

private:
    int readEnd = -1;
    FILE* stream = nullptr;
};

} // namespace

Q_DECLARE_METATYPE(std::vector<Step>)

class tst_ProgressLine : public QObject
{
    Q_OBJECT

private slots:
    void showsOnlyOnATerminalAfterTheDelay_data();
    void showsOnlyOnATerminalAfterTheDelay();
};

void tst_ProgressLine::showsOnlyOnATerminalAfterTheDelay_data()
{
    QTest::addColumn<bool>("terminal");
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<std::vector<Step>>("steps");
    QTest::addColumn<QStringList>("shown"); // in order; none: nothing at all is written

    const std::vector<Step> render = {{ExportStage::Drawing, 0.25}, {ExportStage::Encoding, 0.875}};
    const QStringList said = {"drawing 25 %", "encoding 87 %"};
    QTest::newRow("a terminal, past the delay: each stage as it comes") << true << 0 << render << said;
    QTest::newRow("a terminal, a render quicker than the delay")
        << true << 600000 << render << QStringList {};
    QTest::newRow("a pipe") << false << 0 << render << QStringList {};
    QTest::newRow("a share out of range is held to 0..100 %")
        << true << 0 << std::vector<Step> {{ExportStage::Encoding, 1.5}} << QStringList {"encoding 100 %"};
}

void tst_ProgressLine::showsOnlyOnATerminalAfterTheDelay()
{
    QFETCH(bool, terminal);
    QFETCH(int, delayMs);
    QFETCH(std::vector<Step>, steps);
    QFETCH(QStringList, shown);

    const Channel channel(terminal);
    QVERIFY(channel.writer());
    {
        ProgressLine line(channel.writer(), delayMs);
        for (const Step& step : steps)
            line.update(step.stage, step.done);
        line.finish();
        // Nothing after the end, when the tool may print its own line.
        line.update(ExportStage::Encoding, 0.5);
    }
    const QByteArray written = channel.written();
    if (shown.isEmpty()) {
        QVERIFY2(written.isEmpty(), written.constData());
        return;
    }
    qsizetype from = 0;
    for (const QString& text : shown) {
        const QByteArray expected = "\rhexagram-render: " + text.toUtf8() + "\033[K";
        const qsizetype at = written.indexOf(expected, from);
        QVERIFY2(at >= from, qPrintable(text + " is not shown in order in: " + written.toPercentEncoding()));
        from = at + expected.size();
    }
    // The line is wiped last, and only then.
    QCOMPARE(written.mid(from), QByteArray("\r\033[K"));
}

QTEST_GUILESS_MAIN(tst_ProgressLine)
#include "tst_progressline.moc"
