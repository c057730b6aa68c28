// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// Tests of copying the picture from the window: another program reads the
// clipboard through the X server, as a drawing program pasting it would,
// and gets the PNG and the SVG that hexagram-render writes for the figure
// on screen; the view draws no frame for it.
#include "framecounter.h"
#include "mainwindow.h"
#include "quietwindow.h"
#include "rendertool.h"
#include "wgl.h"

#include <QAction>
#include <QDeadlineTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTest>

#include <array>
#include <memory>
#include <utility>

Q_DECLARE_METATYPE(FigureParameters)

class tst_Copy : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void anotherProgramPastesTheRenderToolsPictures_data();
    void anotherProgramPastesTheRenderToolsPictures();

private:
    // The clipboard as xclip reads it for `target`. The program serves the
    // clipboard from its event loop, which runs while xclip reads.
    QByteArray pasted(const QString& target);

    RenderTool tool;
    QString xclip;
    std::unique_ptr<MainWindow> window;
    wGL* view = nullptr;
};

void tst_Copy::initTestCase()
{
    QVERIFY2(tool.setupError().isEmpty(), qPrintable(tool.setupError()));
    xclip = QStandardPaths::findExecutable(QStringLiteral("xclip"));
}

void tst_Copy::init()
{
    if (xclip.isEmpty())
        QSKIP("xclip is not installed (scripts/install-deps.sh --test installs it)");
    QVERIFY(tool.startCase());
    window = std::make_unique<MainWindow>();
    view = window->view();
    QVERIFY(view);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

void tst_Copy::cleanup()
{
    window.reset();
}

QByteArray tst_Copy::pasted(const QString& target)
{
    QProcess reader;
    reader.start(xclip, {"-o", "-selection", "clipboard", "-t", target});
    for (QDeadlineTimer deadline(10000); reader.state() != QProcess::NotRunning && !deadline.hasExpired();)
        QTest::qWait(10);
    if (reader.state() != QProcess::NotRunning) {
        reader.kill();
        reader.waitForFinished();
        return {};
    }
    return reader.exitCode() == 0 ? reader.readAllStandardOutput() : QByteArray();
}

void tst_Copy::anotherProgramPastesTheRenderToolsPictures_data()
{
    QTest::addColumn<FigureParameters>("figure");
    QTest::addColumn<QStringList>("options"); // hexagram-render's for the same figure

    QTest::newRow("the first picture") << FigureParameters() << QStringList();
    QTest::newRow("depth 5, filled, shaded, red") << FigureParameters {5, true, true,
        QColor(0xc0, 0x20, 0x20)} << QStringList {"--depth", "5", "--fill", "--shade", "--color", "#c02020"};
}

void tst_Copy::anotherProgramPastesTheRenderToolsPictures()
{
    QFETCH(FigureParameters, figure);
    QFETCH(QStringList, options);

    view->setParameters(figure);
    FrameCounter counter(view);
    const QList<QAction*> actions = window->actions();
    const auto copy = std::find_if(actions.begin(), actions.end(),
        [](const QAction* action) { return action->shortcut() == QKeySequence(QKeySequence::Copy); });
    QVERIFY2(copy != actions.end(), "the window has no action for Ctrl+C");
    (*copy)->trigger();

    const QList<QByteArray> targets = pasted(QStringLiteral("TARGETS")).split('\n');
    QVERIFY2(
        targets.contains("image/png") && targets.contains("image/svg+xml"), targets.join(' ').constData());
    // hexagram-render's file of each format, and the clipboard's type for it.
    const std::array<std::pair<QString, QString>, 2> kinds
        = {{{"png", "image/png"}, {"svg", "image/svg+xml"}}};
    for (const auto& [suffix, target] : kinds) {
        const QString reference = tool.path(QStringLiteral("reference.") + suffix);
        const Run run = tool.run(options + QStringList {"--size", "800", "-o", reference});
        QVERIFY2(run.status == 0, run.err.constData());
        const QByteArray expected = fileContents(reference);
        const QByteArray got = pasted(target);
        QVERIFY(!expected.isEmpty());
        QVERIFY2(got == expected,
            qPrintable(QStringLiteral("%1: %2 bytes pasted, %3 written by hexagram-render")
                           .arg(target)
                           .arg(got.size())
                           .arg(expected.size())));
    }
    QVERIFY(staysSo([&] { return counter.frames == 0; }));
}

QTEST_MAIN(tst_Copy)
#include "tst_copy.moc"
