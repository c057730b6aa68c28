// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// Tests of saving the picture from the window, through Qt's own file dialog
// worked as a person would: each format and size gives the very file
// hexagram-render writes for the same figure; Cancel writes nothing; a
// failure shows one message and leaves an existing file as it was; the
// folder, format and size chosen are kept for the run; and the view draws
// no frame for any of it.
#include "framecounter.h"
#include "mainwindow.h"
#include "quietwindow.h"
#include "rendertool.h"
#include "savedriver.h"
#include "screengrab.h"
#include "wgl.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <memory>

Q_DECLARE_METATYPE(SaveAnswers)

namespace {

// Drawn filled and shaded in red at depth 4, unlike the first picture in
// every respect.
const FigureParameters figure {4, true, true, QColor(0xc0, 0x20, 0x20)};
const QStringList figureOptions = {"--depth", "4", "--fill", "--shade", "--color", "#c02020"};

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A PDF says when it was made; nothing else in it may differ.
QByteArray withoutCreationDate(const QByteArray& pdf)
{
    static const QRegularExpression date(QStringLiteral(R"(/CreationDate \(D:[0-9Z+'-]*\))"));
    return QString::fromLatin1(pdf).remove(date).toLatin1();
}

// Makes `dir` a folder no file can be made in, even by root, who may write
// past a folder's permissions but not into an immutable one. Says why not.
QString makeUnwritable(const QString& dir)
{
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner);
    const auto writable = [&] {
        QFile probe(dir + QStringLiteral("/probe"));
        const bool made = probe.open(QIODevice::WriteOnly);
        probe.remove();
        return made;
    };
    if (!writable())
        return {};
    if (runProgram(QStringLiteral("chattr"), {"+i", dir}).status == 0 && !writable())
        return {};
    return QStringLiteral("cannot make a folder unwritable here (running as root, without chattr +i)");
}

void makeWritable(const QString& dir)
{
    runProgram(QStringLiteral("chattr"), {"-i", dir});
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace

class tst_Save : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void writesWhatTheRenderToolWrites_data();
    void writesWhatTheRenderToolWrites();
    void cancelWritesNothing_data();
    void cancelWritesNothing();
    void aFailureShowsOneMessageAndKeepsTheFile_data();
    void aFailureShowsOneMessageAndKeepsTheFile();
    void theChoicesAreKeptForTheRun();

private:
    // Saves through the window's own action, as its menu item and Ctrl+S do,
    // with the answers of the driver made before; returns once every dialog
    // has closed.
    void save();
    QStringList scratchFiles() const { return QDir(tool.scratchDir()).entryList(QDir::Files); }

    RenderTool tool;
    std::unique_ptr<QWidget> window;
    wGL* view = nullptr;
    QString unwritable;
};

void tst_Save::initTestCase()
{
    QVERIFY2(tool.setupError().isEmpty(), qPrintable(tool.setupError()));
}

void tst_Save::init()
{
    QVERIFY(tool.startCase());
    window.reset(createMainWindow());
    view = findView(*window);
    QVERIFY(view);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    view->setParameters(figure);
}

void tst_Save::cleanup()
{
    if (!unwritable.isEmpty())
        makeWritable(std::exchange(unwritable, QString()));
    window.reset();
}

void tst_Save::save()
{
    const QList<QAction*> actions = window->actions();
    const auto found = std::find_if(actions.begin(), actions.end(),
        [](const QAction* action) { return action->shortcut() == QKeySequence(QKeySequence::Save); });
    QVERIFY2(found != actions.end(), "the window has no action for Ctrl+S");
    // The dialogs run in loops of their own, which the driver answers from.
    (*found)->trigger();
}

void tst_Save::writesWhatTheRenderToolWrites_data()
{
    QTest::addColumn<QString>("filter"); // empty: the one shown
    QTest::addColumn<QString>("typed");
    QTest::addColumn<SaveAnswers>("options"); // the size, background and smoothness answered
    QTest::addColumn<QString>("written"); // the file's name in the end
    QTest::addColumn<QStringList>("same"); // hexagram-render's options for the same picture

    const auto answers = [](int width, int height, const QString& background, bool smooth) {
        return SaveAnswers {QString(), QString(), width, height, background, smooth};
    };
    QTest::newRow("PNG, the filter shown, a bare name")
        << ""
        << "star" << answers(800, 800, "", false) << "star.png" << QStringList {"--size", "800"};
    QTest::newRow("PNG at the smallest size")
        << ""
        << "small.png" << answers(16, 16, "", false) << "small.png" << QStringList {"--size", "16"};
    QTest::newRow("PNG at 1500") << ""
                                 << "large.png" << answers(1500, 1500, "", false) << "large.png"
                                 << QStringList {"--size", "1500"};
    QTest::newRow("PNG, 1920 x 1080, smooth, on a colour picked")
        << ""
        << "desktop.png" << answers(1920, 1080, "#102040", true) << "desktop.png"
        << QStringList {"--size", "1920x1080", "--background", "#102040", "--smooth"};
    QTest::newRow("PNG, transparent, tall")
        << ""
        << "overlay.png" << answers(300, 500, "transparent", false) << "overlay.png"
        << QStringList {"--size", "300x500", "--background", "transparent"};
    QTest::newRow("SVG by its filter, a bare name")
        << "SVG (*.svg)"
        << "star" << answers(800, 800, "", false) << "star.svg" << QStringList {"--size", "800"};
    QTest::newRow("SVG by the name's extension, PNG's filter")
        << ""
        << "vector.svg" << answers(640, 640, "", false) << "vector.svg" << QStringList {"--size", "640"};
    QTest::newRow("SVG, transparent and wide: smoothness cannot be ticked")
        << "SVG (*.svg)"
        << "wide" << answers(640, 360, "transparent", true) << "wide.svg"
        << QStringList {"--size", "640x360", "--background", "transparent"};
    QTest::newRow("PDF by its filter, at 16")
        << "PDF (*.pdf)"
        << "page" << answers(16, 16, "", false) << "page.pdf" << QStringList {"--size", "16"};
    QTest::newRow("PDF by the name's extension, at 8192")
        << ""
        << "poster.pdf" << answers(8192, 8192, "", false) << "poster.pdf" << QStringList {"--size", "8192"};
    QTest::newRow("PDF on a colour picked, 8192 x 16")
        << "PDF (*.pdf)"
        << "strip" << answers(8192, 16, "#fffff0", false) << "strip.pdf"
        << QStringList {"--size", "8192x16", "--background", "#fffff0"};
}

void tst_Save::writesWhatTheRenderToolWrites()
{
    QFETCH(QString, filter);
    QFETCH(QString, typed);
    QFETCH(SaveAnswers, options);
    QFETCH(QString, written);
    QFETCH(QStringList, same);

    QTRY_VERIFY(settles([&] { return qGray(onScreen(view).pixel(400, 400)); }));
    const QImage before = onScreen(view);
    FrameCounter counter(view);
    options.filter = filter;
    options.file = tool.path(typed);
    SaveDriver driver(options);
    save();
    QVERIFY2(driver.failures.isEmpty(), qPrintable(driver.failures.join('\n')));
    QVERIFY2(driver.unexpected.isEmpty(), qPrintable(driver.unexpected.join(", ")));
    QCOMPARE(scratchFiles(), QStringList {written});
    QCOMPARE(driver.optionsParent, window.get());
    QCOMPARE(driver.smoothEnabled, written.endsWith(QLatin1String(".png")));
    QCOMPARE(driver.colourParent,
        options.background.startsWith('#') ? QStringLiteral("pictureOptionsDialog") : QString());

    const QString reference = tool.path(QStringLiteral("reference.") + QFileInfo(written).suffix());
    const Run run = tool.run(figureOptions + same + QStringList {"-o", reference});
    QVERIFY2(run.status == 0, run.err.constData());
    const QByteArray saved = contents(tool.path(written)), expected = contents(reference);
    QVERIFY(!expected.isEmpty());
    if (written.endsWith(QLatin1String(".pdf")))
        QCOMPARE(withoutCreationDate(saved), withoutCreationDate(expected));
    else
        QVERIFY2(saved == expected,
            qPrintable(QStringLiteral("%1 bytes saved, %2 written by hexagram-render")
                           .arg(saved.size())
                           .arg(expected.size())));

    // The view drew nothing for it, and shows the figure as before.
    QVERIFY(staysSo([&] { return counter.frames == 0; }));
    QCOMPARE(view->parameters(), figure);
    QCOMPARE(onScreen(view), before);
}

void tst_Save::cancelWritesNothing_data()
{
    QTest::addColumn<bool>("inTheFileDialog"); // else in the size dialog
    QTest::newRow("the file dialog cancelled") << true;
    QTest::newRow("the size dialog cancelled") << false;
}

void tst_Save::cancelWritesNothing()
{
    QFETCH(bool, inTheFileDialog);
    SaveDriver driver(SaveAnswers {QString(), inTheFileDialog ? QString() : tool.path("star.png"), 0});
    save();
    QVERIFY(!driver.title.isEmpty());
    QCOMPARE(driver.sizeOffered != 0, !inTheFileDialog);
    QCOMPARE(driver.failures, QStringList());
    QCOMPARE(scratchFiles(), QStringList());
}

void tst_Save::aFailureShowsOneMessageAndKeepsTheFile_data()
{
    QTest::addColumn<QByteArray>("existing"); // empty: no file there before
    QTest::newRow("a new file in an unwritable folder") << QByteArray();
    QTest::newRow("an existing file in an unwritable folder") << QByteArray("the old picture");
}

void tst_Save::aFailureShowsOneMessageAndKeepsTheFile()
{
    QFETCH(QByteArray, existing);
    const QString path = tool.path(QStringLiteral("star.png"));
    if (!existing.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(existing) == existing.size());
    }
    const QString why = makeUnwritable(tool.scratchDir());
    unwritable = tool.scratchDir();
    if (!why.isEmpty())
        QSKIP(qPrintable(why));

    SaveDriver driver(SaveAnswers {QString(), path, 800});
    save();
    QCOMPARE(driver.replaceQuestions, existing.isEmpty() ? 0 : 1);
    QCOMPARE(driver.failures.size(), 1);
    QVERIFY2(driver.failures.first().contains(path), qPrintable(driver.failures.first()));
    QCOMPARE(scratchFiles(), existing.isEmpty() ? QStringList() : QStringList {"star.png"});
    if (!existing.isEmpty())
        QCOMPARE(contents(path), existing);
}

// The first save opens in the home folder, at PNG and 800 pixels; the next
// one where the last one saved, with its format, size and background.
void tst_Save::theChoicesAreKeptForTheRun()
{
    // One driver at a time: a driver still alive would answer the next
    // save's dialogs too.
    {
        SaveDriver first(SaveAnswers {"SVG (*.svg)", tool.path("first"), 300, 200, "transparent"});
        save();
        QCOMPARE(first.parent, window.get());
        QCOMPARE(first.title, QStringLiteral("Сохранить изображение"));
        QCOMPARE(first.openedIn, QDir::homePath());
        QCOMPARE(first.filters, QStringList({"PNG (*.png)", "SVG (*.svg)", "PDF (*.pdf)"}));
        QCOMPARE(first.filterShown, QStringLiteral("PNG (*.png)"));
        QCOMPARE(first.sizeOffered, 800);
        QCOMPARE(first.heightOffered, 800);
        QCOMPARE(first.backgroundOffered, QStringLiteral("Чёрный"));
        QCOMPARE(first.smoothOffered, false);
        QCOMPARE(first.optionsTitle, QStringLiteral("Параметры изображения"));
        QCOMPARE(scratchFiles(), QStringList {"first.svg"});
    }
    {
        SaveDriver second(SaveAnswers {QString(), QString(), 0});
        save();
        QCOMPARE(second.openedIn, QDir(tool.scratchDir()).absolutePath());
        QCOMPARE(second.filterShown, QStringLiteral("SVG (*.svg)"));
    }
    {
        SaveDriver third(SaveAnswers {QString(), QStringLiteral("second"), 0});
        save();
        QCOMPARE(third.sizeOffered, 300);
        QCOMPARE(third.heightOffered, 200);
        QCOMPARE(third.backgroundOffered, QStringLiteral("Прозрачный"));
        QCOMPARE(scratchFiles(), QStringList {"first.svg"});
    }
}

QTEST_MAIN(tst_Save)
#include "tst_save.moc"
