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
#include "memorylimit.h"
#include "quietwindow.h"
#include "rendertool.h"
#include "savedriver.h"
#include "screengrab.h"
#include "translations.h"
#include "wgl.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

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

// A limit on this process's address space (ulimit -v) while it lives; the
// limit as it was afterwards.
class AddressSpaceLimit
{
public:
    explicit AddressSpaceLimit(qint64 bytes)
    {
        getrlimit(RLIMIT_AS, &before);
        const rlimit limited {rlim_t(bytes), before.rlim_max};
        setrlimit(RLIMIT_AS, &limited);
    }
    ~AddressSpaceLimit() { setrlimit(RLIMIT_AS, &before); }
    AddressSpaceLimit(const AddressSpaceLimit&) = delete;
    AddressSpaceLimit& operator=(const AddressSpaceLimit&) = delete;

private:
    rlimit before {};
};

// Reads a named pipe if the save has not returned in ten seconds, which
// would free a window that waits on it: the test then fails instead of
// hanging, and says so.
class PipeRescue
{
public:
    explicit PipeRescue(const QString& pipe)
        : watcher([this, name = QFile::encodeName(pipe)] { watch(name); })
    { }
    ~PipeRescue()
    {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            done = true;
        }
        changed.notify_all();
        watcher.join();
    }
    PipeRescue(const PipeRescue&) = delete;
    PipeRescue& operator=(const PipeRescue&) = delete;

    std::atomic<bool> rescued = false;

private:
    void watch(const QByteArray& pipe)
    {
        std::unique_lock<std::mutex> lock(mutex);
        if (changed.wait_for(lock, std::chrono::seconds(10), [this] { return done; }))
            return;
        rescued = true;
        const int fd = ::open(pipe.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        std::array<char, 65536> buffer {};
        while (!changed.wait_for(lock, std::chrono::milliseconds(10), [this] { return done; })) {
            while (fd >= 0 && ::read(fd, buffer.data(), buffer.size()) > 0) { }
        }
        if (fd >= 0)
            ::close(fd);
    }

    std::mutex mutex;
    std::condition_variable changed;
    bool done = false;
    std::thread watcher;
};

// Qt's messages about framebuffers while it lives, of any kind: Qt tells of
// a framebuffer it cannot make as debug output, on stderr all the same.
class FramebufferMessages
{
public:
    FramebufferMessages()
    {
        heard().clear();
        previous() = qInstallMessageHandler(&hear);
    }
    ~FramebufferMessages() { qInstallMessageHandler(previous()); }
    FramebufferMessages(const FramebufferMessages&) = delete;
    FramebufferMessages& operator=(const FramebufferMessages&) = delete;

    QStringList lines() const { return heard(); }

private:
    static QStringList& heard()
    {
        static QStringList lines;
        return lines;
    }
    static QtMessageHandler& previous()
    {
        static QtMessageHandler handler = nullptr;
        return handler;
    }
    static void hear(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (message.contains(QLatin1String("ramebuffer")))
            heard() << message;
        if (previous())
            previous()(type, context, message);
    }
};

// A file system of 64 KiB of its own, mounted over a folder: only root may
// mount one. Empty where it is mounted, else why not.
QString mountSmallDisk(const QString& dir)
{
    const Run mounted = runProgram(QStringLiteral("mount"), {"-t", "tmpfs", "-o", "size=64k", "tmpfs", dir});
    return mounted.status == 0 ? QString()
                               : QStringLiteral("mount: ") + QString::fromLocal8Bit(mounted.err).trimmed();
}

// Fills the folder's file system, so that the next write fails for room.
void fillUp(const QString& dir)
{
    QFile filler(dir + QStringLiteral("/filler"));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return;
    const QByteArray block(1024, 'x');
    while (filler.write(block) == block.size()) { }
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
    void theSizeStaysWithinItsBounds_data();
    void theSizeStaysWithinItsBounds();
    void aFailureShowsOneMessageAndKeepsTheFile_data();
    void aFailureShowsOneMessageAndKeepsTheFile();
    void aFailureIsToldWholeInThePanelsLanguage_data();
    void aFailureIsToldWholeInThePanelsLanguage();
    void theChoicesAreKeptForTheRun();
    void smoothEdgesOutliveAnSvg();

private:
    // Saves through the window's own action, as its menu item and Ctrl+S do,
    // with the answers of the driver made before; returns once every dialog
    // has closed.
    void save();
    QStringList scratchFiles() const { return QDir(tool.scratchDir()).entryList(QDir::Files); }

    RenderTool tool;
    std::unique_ptr<MainWindow> window;
    wGL* view = nullptr;
    QString unwritable;
    QString mounted;
};

void tst_Save::initTestCase()
{
    QVERIFY2(tool.setupError().isEmpty(), qPrintable(tool.setupError()));
    // As the program does: the message boxes in the panel's language.
    installToolkitTranslation(*qApp);
    installMessageTranslation(*qApp);
}

void tst_Save::init()
{
    QVERIFY(tool.startCase());
    window = std::make_unique<MainWindow>();
    view = window->view();
    QVERIFY(view);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    view->setParameters(figure);
}

void tst_Save::cleanup()
{
    if (!unwritable.isEmpty())
        makeWritable(std::exchange(unwritable, QString()));
    if (!mounted.isEmpty())
        runProgram(QStringLiteral("umount"), {std::exchange(mounted, QString())});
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

void tst_Save::theSizeStaysWithinItsBounds_data()
{
    QTest::addColumn<QString>("typed"); // into the width and height fields, key by key
    QTest::addColumn<int>("written"); // the picture's side in the end

    QTest::newRow("16, the smallest") << "16" << 16;
    QTest::newRow("8192, the largest") << "8192" << 8192;
    // Below the smallest the field takes the keys but not the number: as it
    // loses the focus it goes back to the size it offered. Past the largest
    // it refuses the last key.
    QTest::newRow("15, below the smallest: the size offered") << "15" << 800;
    QTest::newRow("8193, above the largest: the last digit refused") << "8193" << 819;
}

// The options dialog takes no side outside its bounds.
void tst_Save::theSizeStaysWithinItsBounds()
{
    QFETCH(QString, typed);
    QFETCH(int, written);

    SaveDriver driver(SaveAnswers(QString(), tool.path("star.png"), typed.toInt()));
    save();
    QVERIFY2(driver.failures.isEmpty(), qPrintable(driver.failures.join('\n')));
    QVERIFY2(driver.unexpected.isEmpty(), qPrintable(driver.unexpected.join(", ")));
    QCOMPARE(driver.sizeOffered, 800);
    QCOMPARE(scratchFiles(), QStringList {"star.png"});
    QCOMPARE(QImageReader(tool.path("star.png")).size(), QSize(written, written));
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

void tst_Save::aFailureIsToldWholeInThePanelsLanguage_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("reason"); // what the message says why, as a pattern

    const QString full = QStringLiteral("На устройстве не осталось свободного места");
    // A name the file dialog takes as it is, for a device that takes no byte.
    QTest::newRow("a full device, by a link to it") << "/dev/full" << 800 << full;
    QTest::newRow("a full disk, with a file there before") << "full disk" << 800 << full;
    // Root may write past a folder's permissions, but not into an immutable
    // one, which the system refuses otherwise.
    QTest::newRow("a read-only folder, with a file there before")
        << "read-only folder" << 800 << "Отказано в доступе|Операция не позволена";
    QTest::newRow("a named pipe, which nothing reads") << "named pipe" << 800 << "именованный канал";
    QTest::newRow("too little memory for the picture")
        << "little memory" << 8192 << "недостаточно памяти.*8192 × 8192.*около 51 МиБ";
}

// One message box, all of it in Russian but for the file's name and the
// formats' own names; the reason is the system's, in the same language; the
// file that was there is as it was; the window never waits on a pipe; and
// Qt says nothing of a framebuffer it could not make.
void tst_Save::aFailureIsToldWholeInThePanelsLanguage()
{
    QFETCH(QString, target);
    QFETCH(int, size);
    QFETCH(QString, reason);

    QString path = tool.path(QStringLiteral("star.png"));
    const QByteArray old("the old picture");
    const auto putOld = [&] {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(old) == old.size();
    };
    bool keepsOld = true;
    std::unique_ptr<AddressSpaceLimit> limit;
    if (target.startsWith(QLatin1Char('/'))) {
        if (!QFile::exists(target))
            QSKIP(qPrintable(target + QStringLiteral(" is not on this system")));
        QVERIFY(QFile::link(target, path));
        keepsOld = false;
    } else if (target == QLatin1String("full disk")) {
        if (const QString why = mountSmallDisk(tool.scratchDir()); !why.isEmpty())
            QSKIP(qPrintable(why));
        mounted = tool.scratchDir();
        QVERIFY(putOld());
        fillUp(tool.scratchDir());
    } else if (target == QLatin1String("read-only folder")) {
        QVERIFY(putOld());
        const QString why = makeUnwritable(tool.scratchDir());
        unwritable = tool.scratchDir();
        if (!why.isEmpty())
            QSKIP(qPrintable(why));
    } else if (target == QLatin1String("named pipe")) {
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
        keepsOld = false;
    } else {
#ifdef __SANITIZE_ADDRESS__
        QSKIP(
            "AddressSanitizer maps terabytes of shadow memory: no limit on the address space leaves it room");
#endif
        QVERIFY(putOld());
        // Room for the dialogs, not for the picture's bands and strips.
        limit = std::make_unique<AddressSpaceLimit>(MemoryLimit::mappedBytes() + qint64(40) * 1024 * 1024);
    }
    const QStringList before
        = QDir(QFileInfo(path).absolutePath()).entryList(QDir::AllEntries | QDir::Hidden);

    SaveDriver driver(SaveAnswers {QString(), path, size});
    const FramebufferMessages qtSaid;
    {
        const PipeRescue rescue(target == QLatin1String("named pipe") ? path : QString());
        save();
        QVERIFY2(!rescue.rescued, "the window waited on the pipe until something read it");
    }
    limit.reset();
    QVERIFY2(qtSaid.lines().isEmpty(), qPrintable(qtSaid.lines().join(QLatin1Char('\n'))));
    QCOMPARE(driver.failures.size(), 1);
    const QString message = driver.failures.first();

    QVERIFY2(QRegularExpression(reason).match(message).hasMatch(), qPrintable(message));
    QString words = message;
    words.remove(path).remove(QFileInfo(path).fileName());
    for (const char* name : {"PNG", "OpenGL"})
        words.remove(QLatin1String(name));
    QVERIFY2(!words.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))),
        qPrintable(QStringLiteral("not all in the panel's language: ") + message));
    if (keepsOld) {
        QCOMPARE(contents(path), old);
        QCOMPARE(QDir(QFileInfo(path).absolutePath()).entryList(QDir::AllEntries | QDir::Hidden), before);
    }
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

// Smoothness, greyed out for an SVG, is offered again as it was at the next
// PNG.
void tst_Save::smoothEdgesOutliveAnSvg()
{
    {
        SaveDriver png(SaveAnswers {"PNG (*.png)", tool.path("smooth"), 64, 0, "black", true});
        save();
        QCOMPARE(png.smoothOffered, false);
    }
    {
        SaveDriver svg(SaveAnswers {"SVG (*.svg)", tool.path("vector"), 64, 0, "black", false});
        save();
        QCOMPARE(svg.smoothEnabled, false);
    }
    {
        SaveDriver again(SaveAnswers {"PNG (*.png)", tool.path("again"), 64, 0, "black", true});
        save();
        QCOMPARE(again.smoothEnabled, true);
        QCOMPARE(again.smoothOffered, true);
    }
    QCOMPARE(scratchFiles(), QStringList({"again.png", "smooth.png", "vector.svg"}));
}

QTEST_MAIN(tst_Save)
#include "tst_save.moc"
