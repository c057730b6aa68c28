// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// Tests of the program on Wayland: the real program runs natively, on Qt's
// Wayland platform with no X server, under a headless weston of the test's
// own, and is checked on the compositor's capture of its screen.
//
// The test itself runs on the suite's X display, where the figure check
// measures the driver's colours. It exits 77 (skipped) where weston or Qt's
// Wayland platform is not installed, except under CI.
#include "childprocess.h"
#include "figurecheck.h"
#include "missingtools.h"
#include "windowdialogs.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QLibraryInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <memory>

namespace {

// The desktop's background here: a colour no pixel of the window has, so
// that the window is every pixel of another colour.
constexpr QRgb background = qRgb(255, 0, 255);
constexpr int screenWidth = 1280;
constexpr int screenHeight = 1024;
const QSize windowSize(1000, 800);
constexpr int viewSide = 800;

QString missingPrerequisites()
{
    QStringList missing;
    for (const char* tool : {"weston", "weston-screenshooter"}) {
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            missing << QLatin1String(tool);
    }
    const QDir platforms(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QLatin1String("/platforms"));
    if (platforms.entryList({QStringLiteral("libqwayland-*.so")}).isEmpty())
        missing << QStringLiteral("Qt's Wayland platform (qt6-wayland)");
    return missing.join(QLatin1String(", "));
}

// Every pixel that is not the background.
QRect windowArea(const QImage& capture)
{
    QRect area;
    for (int y = 0; y < capture.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(capture.constScanLine(y));
        for (int x = 0; x < capture.width(); ++x) {
            if ((line[x] & 0xffffff) != (background & 0xffffff))
                area |= QRect(x, y, 1, 1);
        }
    }
    return area;
}

// The id a shell looks the window up by: the desktop entry's file name.
QString desktopEntryId()
{
    const QStringList entries
        = QDir(QStringLiteral(HEXAGRAM_DATA_DIR)).entryList({QStringLiteral("*.desktop")}, QDir::Files);
    return entries.size() == 1 ? entries.first().chopped(int(qstrlen(".desktop"))) : QString();
}

} // namespace

// A headless weston of the test's own: a private runtime directory, a plain
// background and no panel, the screenshot interface (--debug) that
// weston-screenshooter needs, and a log with the protocol every client
// speaks.
class Compositor
{
public:
    explicit Compositor(QSize screen = QSize(screenWidth, screenHeight));
    ~Compositor();
    Compositor(const Compositor&) = delete;
    Compositor& operator=(const Compositor&) = delete;

    // Empty once weston is up and shows its background, else why not.
    QString start();
    // Ends weston at once, as a crash would.
    void kill();

    QString runtimeDir() const { return runtime.path(); }
    QString socket() const { return QStringLiteral("hexagram-test"); }
    QString configFile() const { return work.filePath(QStringLiteral("weston.ini")); }
    QString log() const;

    // The whole screen as weston composes it; null, with `error` set, if
    // it could not be taken.
    QImage capture(QString* error) const;

private:
    QProcessEnvironment clientEnvironment() const;

    QSize screen;
    QTemporaryDir runtime;
    QTemporaryDir work;
    QProcess weston;
};

Compositor::Compositor(QSize screen)
    : screen(screen)
{
    // The Wayland library refuses a runtime directory others can enter.
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

Compositor::~Compositor()
{
    stop(weston);
}

QString Compositor::start()
{
    if (!runtime.isValid() || !work.isValid())
        return QStringLiteral("no temporary directory");
    QFile config(configFile());
    if (!config.open(QIODevice::WriteOnly))
        return QStringLiteral("cannot write ") + configFile();
    config.write("[core]\nidle-time=0\n\n[shell]\nbackground-color=0xffff00ff\npanel-position=none\n");
    config.close();

    weston.setProcessEnvironment(clientEnvironment());
    weston.setProcessChannelMode(QProcess::MergedChannels);
    weston.setStandardOutputFile(work.filePath(QStringLiteral("weston.out")));
    weston.start(QStringLiteral("weston"),
        {QStringLiteral("--backend=headless-backend.so"), QStringLiteral("--use-pixman"),
            QStringLiteral("--width=%1").arg(screen.width()),
            QStringLiteral("--height=%1").arg(screen.height()), QStringLiteral("--socket=") + socket(),
            QStringLiteral("--idle-time=0"), QStringLiteral("--debug"),
            QStringLiteral("--config=") + configFile(),
            QStringLiteral("--log=") + work.filePath("weston.log"),
            QStringLiteral("--logger-scopes=log,proto")});
    if (!weston.waitForStarted())
        return QStringLiteral("weston does not start: ") + weston.errorString();

    // Up when the desktop shell has drawn the background.
    QString error;
    for (QDeadlineTimer deadline(30000); !deadline.hasExpired(); QTest::qWait(100)) {
        if (weston.state() != QProcess::Running)
            return QStringLiteral("weston ended: ") + log().right(2000);
        if (!QFile::exists(runtime.filePath(socket())))
            continue;
        const QImage screen = capture(&error);
        if (!screen.isNull() && screen.pixel(0, 0) == background)
            return {};
    }
    return QStringLiteral("weston did not show its background within 30 s: ") + error;
}

void Compositor::kill()
{
    weston.kill();
    weston.waitForFinished();
}

QString Compositor::log() const
{
    QFile file(work.filePath(QStringLiteral("weston.log")));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QProcessEnvironment Compositor::clientEnvironment() const
{
    QProcessEnvironment env;
    env.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    env.insert(QStringLiteral("WAYLAND_DISPLAY"), socket());
    return env;
}

QImage Compositor::capture(QString* error) const
{
    QDir shots(work.filePath(QStringLiteral("shots")));
    shots.removeRecursively();
    shots.mkpath(QStringLiteral("."));
    QProcess shooter;
    shooter.setProcessEnvironment(clientEnvironment());
    shooter.setWorkingDirectory(shots.path());
    shooter.setProcessChannelMode(QProcess::MergedChannels);
    shooter.start(QStringLiteral("weston-screenshooter"), {});
    if (!shooter.waitForFinished(30000) || shooter.exitStatus() != QProcess::NormalExit
        || shooter.exitCode() != 0) {
        *error = QStringLiteral("weston-screenshooter failed: ") + QString::fromLocal8Bit(shooter.readAll());
        shooter.kill();
        shooter.waitForFinished();
        return {};
    }
    const QStringList files = shots.entryList({QStringLiteral("*.png")}, QDir::Files);
    if (files.size() != 1) {
        *error = QStringLiteral("weston-screenshooter wrote %1 pictures").arg(files.size());
        return {};
    }
    return QImage(shots.filePath(files.first())).convertToFormat(QImage::Format_RGB32);
}

class tst_Wayland : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void firstFrameIsRight_data();
    void firstFrameIsRight();
    void fitsALaptopScreen();
    void showingTheWindowAgainDrawsTheFigureOnce();
    void windowHasTheDesktopEntrysAppId();
    void theMenuAndEveryDialogBelongToTheWindow();
    void failsWithOneLine_data();
    void failsWithOneLine();
    void lostCompositorIsToldOnce();

private:
    QString expand(QString text) const;
    void start(QProcess& program, const QStringList& settings,
        const QString& binary = QStringLiteral(HEXAGRAM_BINARY)) const;
    QImage settledCapture(QProcess& program, qsizetype logStart)
    {
        return settledCapture(program, logStart, *compositor);
    }
    QImage settledCapture(QProcess& program, qsizetype logStart, const Compositor& on);
    QString keepCapture(const QImage& capture, const QString& name) const;
    static int subSurfaceFrames(const QString& log);

    std::unique_ptr<Compositor> compositor;
    std::unique_ptr<FigureCheck> figure;
};

void tst_Wayland::initTestCase()
{
    QVERIFY(QFile::exists(QStringLiteral(HEXAGRAM_BINARY)));
    // The program draws into a window, on the same driver as the test.
    figure = std::make_unique<FigureCheck>(DriverColour::Target::Window);
    QVERIFY2(figure->setupError().isEmpty(), qPrintable(figure->setupError()));
    compositor = std::make_unique<Compositor>();
    const QString error = compositor->start();
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

void tst_Wayland::cleanupTestCase()
{
    compositor.reset();
}

// "$RUNTIME" is the compositor's runtime directory, "$SOCKET" its socket's
// name, "$NOT_A_SOCKET" a file that is no socket.
QString tst_Wayland::expand(QString text) const
{
    return text.replace(QLatin1String("$RUNTIME"), compositor->runtimeDir())
        .replace(QLatin1String("$SOCKET"), compositor->socket())
        .replace(QLatin1String("$NOT_A_SOCKET"), compositor->configFile());
}

// No X display: only what any process needs (its home and XDG folders
// among it, so that its files go where the test's own go), the sanitizers'
// settings when the test runs under them, and the case's own.
void tst_Wayland::start(QProcess& program, const QStringList& settings, const QString& binary) const
{
    const QProcessEnvironment own = QProcessEnvironment::systemEnvironment();
    QProcessEnvironment env;
    for (const char* name : {"PATH", "HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME",
             "XDG_STATE_HOME", "LD_PRELOAD", "ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"}) {
        if (own.contains(QLatin1String(name)))
            env.insert(QLatin1String(name), own.value(QLatin1String(name)));
    }
    for (const QString& setting : settings)
        env.insert(setting.section(QLatin1Char('='), 0, 0), expand(setting.section(QLatin1Char('='), 1)));
    program.setProcessEnvironment(env);
    program.start(binary, {});
    QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));
}

// The screen once a window has stood on it unchanged for a second, after
// the view's first frame reached the compositor (or, should none come, 5 s
// after the window appeared, for the picture to show the fault): the program
// draws only on change, so what it shows then it shows for good. `logStart`
// is where the compositor's log stood when the program started.
QImage tst_Wayland::settledCapture(QProcess& program, qsizetype logStart, const Compositor& on)
{
    QImage last;
    int same = 0;
    QString error;
    QDeadlineTimer viewWait(QDeadlineTimer::Forever);
    for (QDeadlineTimer deadline(30000); !deadline.hasExpired(); QTest::qWait(250)) {
        if (program.state() != QProcess::Running)
            return {};
        QImage now = on.capture(&error);
        if (now.isNull() || windowArea(now).isEmpty()) {
            same = 0;
            continue;
        }
        if (viewWait.isForever())
            viewWait.setRemainingTime(5000);
        same = now == last ? same + 1 : 0;
        last = now;
        if (same >= 4 && (viewWait.hasExpired() || subSurfaceFrames(on.log().mid(logStart)) > 0))
            return now;
    }
    return {};
}

// Written beside the test, for a look at what failed.
QString tst_Wayland::keepCapture(const QImage& capture, const QString& name) const
{
    QString tag = name;
    tag.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("-"));
    QString file = QDir::current().absoluteFilePath(QStringLiteral("tst_wayland-%1.png").arg(tag));
    capture.save(file);
    return file;
}

void tst_Wayland::firstFrameIsRight_data()
{
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<QMargins>("frame"); // the title bar and borders Qt draws around the window

    const QStringList wayland
        = {"QT_QPA_PLATFORM=wayland", "XDG_RUNTIME_DIR=$RUNTIME", "WAYLAND_DISPLAY=$SOCKET"};
    QTest::newRow("title bar and borders drawn by the program") << wayland << QMargins(3, 30, 3, 3);
    QTest::newRow("no decorations") << wayland + QStringList {"QT_WAYLAND_DISABLE_WINDOWDECORATION=1"}
                                    << QMargins();
    // Qt takes the view for hidden whenever the compositor is slower than
    // this to ask for the next frame, and exposes it again when it asks.
    QTest::newRow("a compositor slower than Qt waits for")
        << wayland + QStringList {"QT_WAYLAND_FRAME_CALLBACK_TIMEOUT=1"} << QMargins(3, 30, 3, 3);
}

// The window stands whole on the screen at its decorated size and the view
// inside it shows the first figure, exact, without anything making the
// program draw again.
void tst_Wayland::firstFrameIsRight()
{
    QFETCH(QStringList, settings);
    QFETCH(QMargins, frame);

    const qsizetype logStart = compositor->log().size();
    QProcess program;
    start(program, settings);
    const QImage capture = settledCapture(program, logStart);
    stop(program);
    const QString errors = QString::fromLocal8Bit(program.readAllStandardError());
    QVERIFY2(!capture.isNull(),
        qPrintable(QStringLiteral("no window settled on the screen within 30 s; stderr was:\n") + errors));

    const QRect window = windowArea(capture);
    const QString kept = keepCapture(capture, QString::fromUtf8(QTest::currentDataTag()));
    QVERIFY2(window.size() == windowSize.grownBy(frame),
        qPrintable(QStringLiteral("the window is %1 x %2 at (%3, %4), see %5")
                       .arg(window.width())
                       .arg(window.height())
                       .arg(window.x())
                       .arg(window.y())
                       .arg(kept)));
    const QImage view = capture.copy(window.x() + frame.left(), window.y() + frame.top(), viewSide, viewSide);
    const QString faults = figure->faults(view, {1, false, false, Qt::white});
    QVERIFY2(faults.isEmpty(), qPrintable(faults + QStringLiteral(", see ") + kept));
    QFile::remove(kept);
    // One frame of the figure, as on X11: the view draws when it is exposed.
    QCOMPARE(subSurfaceFrames(compositor->log().mid(logStart)), 1);
}

// The view is the program's only sub-surface: each buffer attached to a
// sub-surface is a frame of the figure, as the compositor's log has it. The
// log is read in order, since a client gives a destroyed surface's id to
// the next one it makes.
int tst_Wayland::subSurfaceFrames(const QString& log)
{
    static const QRegularExpression request(QStringLiteral(
        R"re(client (\w+) rq (?:wl_subcompositor@\d+\.get_subsurface\(new id wl_subsurface@\d+, (wl_surface@\d+),|(wl_surface@\d+)\.(attach|destroy)\())re"));
    QSet<QString> subSurfaces;
    int frames = 0;
    for (auto match = request.globalMatch(log); match.hasNext();) {
        const QRegularExpressionMatch m = match.next();
        if (!m.captured(2).isEmpty()) {
            subSurfaces.insert(m.captured(1) + ' ' + m.captured(2));
            continue;
        }
        const QString surface = m.captured(1) + ' ' + m.captured(3);
        if (m.captured(4) == QLatin1String("destroy"))
            subSurfaces.remove(surface);
        else if (subSurfaces.contains(surface))
            ++frames;
    }
    return frames;
}

// On a laptop's 1366 x 768 screen the window, with the title bar Qt draws,
// is too tall at its own size: it stands whole on the screen, scaled down
// evenly, and the view draws the first figure exact at that scale.
void tst_Wayland::fitsALaptopScreen()
{
    Compositor laptop(QSize(1366, 768));
    const QString error = laptop.start();
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const QMargins frame(3, 30, 3, 3);

    const qsizetype logStart = laptop.log().size();
    QProcess program;
    start(program,
        {"QT_QPA_PLATFORM=wayland", "XDG_RUNTIME_DIR=" + laptop.runtimeDir(),
            "WAYLAND_DISPLAY=" + laptop.socket()});
    const QImage capture = settledCapture(program, logStart, laptop);
    stop(program);
    QVERIFY2(!capture.isNull(),
        qPrintable(QStringLiteral("no window settled on the screen within 30 s; stderr was:\n")
            + QString::fromLocal8Bit(program.readAllStandardError())));

    const QRect window = windowArea(capture);
    const QString kept = keepCapture(capture, QStringLiteral("laptop"));
    const double scale = (window.width() - frame.left() - frame.right()) / 1000.0;
    const QSize scaled(qRound(1000 * scale), qRound(800 * scale));
    // Cut off at an edge, it would be smaller than its size, or touch it.
    QVERIFY2(window.size() == scaled.grownBy(frame) && window.bottom() < capture.height() - 1
            && window.right() < capture.width() - 1 && scale >= 0.5 && scale < 1,
        qPrintable(QStringLiteral("the window is %1 x %2 at (%3, %4), see %5")
                       .arg(window.width())
                       .arg(window.height())
                       .arg(window.x())
                       .arg(window.y())
                       .arg(kept)));
    const QImage view = capture.copy(
        QRect(window.topLeft() + QPoint(frame.left(), frame.top()), QSize(scaled.height(), scaled.height())));
    const QString faults = figure->faults(view, {1, false, false, Qt::white});
    QVERIFY2(faults.isEmpty(), qPrintable(faults + QStringLiteral(", see ") + kept));
    QFile::remove(kept);
}

// Hidden and shown again, the window has new surfaces, with no frame on
// them: the view draws its figure again, once.
void tst_Wayland::showingTheWindowAgainDrawsTheFigureOnce()
{
    const qsizetype logStart = compositor->log().size();
    QProcess program;
    start(program,
        {"QT_QPA_PLATFORM=wayland", "XDG_RUNTIME_DIR=$RUNTIME", "WAYLAND_DISPLAY=$SOCKET",
            "QT_WAYLAND_DISABLE_WINDOWDECORATION=1"},
        QStringLiteral(HEXAGRAM_SHOW_AGAIN));
    for (QDeadlineTimer deadline(10000); !program.canReadLine() && !deadline.hasExpired();) {
        if (program.state() != QProcess::Running)
            break;
        program.waitForReadyRead(100);
    }
    if (program.readLine().trimmed() != "shown again") {
        stop(program);
        QFAIL(qPrintable(
            QStringLiteral(
                "no first frame to hide the window after, or no showing again, within 10 s; stderr was:\n")
            + QString::fromLocal8Bit(program.readAllStandardError())));
    }
    const QImage capture = settledCapture(program, logStart);
    stop(program);
    QVERIFY2(!capture.isNull(),
        qPrintable(QStringLiteral("no window settled on the screen within 30 s; stderr was:\n")
            + QString::fromLocal8Bit(program.readAllStandardError())));

    const QRect window = windowArea(capture);
    const QString kept = keepCapture(capture, QString::fromUtf8(QTest::currentTestFunction()));
    QVERIFY2(window.size() == windowSize,
        qPrintable(QStringLiteral("the window is %1 x %2, see %3")
                       .arg(window.width())
                       .arg(window.height())
                       .arg(kept)));
    const QString faults = figure->faults(
        capture.copy(window.x(), window.y(), viewSide, viewSide), {1, false, false, Qt::white});
    QVERIFY2(faults.isEmpty(), qPrintable(faults + QStringLiteral(", see ") + kept));
    QFile::remove(kept);
    // The first showing's frame, and one more.
    QCOMPARE(subSurfaceFrames(compositor->log().mid(logStart)), 2);
}

// The shell finds the desktop entry, and with it the icon, by the app id.
void tst_Wayland::windowHasTheDesktopEntrysAppId()
{
    const QString id = desktopEntryId();
    QVERIFY2(!id.isEmpty(), "no single desktop entry in " HEXAGRAM_DATA_DIR);

    const qsizetype logStart = compositor->log().size();
    QProcess program;
    start(program, {"QT_QPA_PLATFORM=wayland", "XDG_RUNTIME_DIR=$RUNTIME", "WAYLAND_DISPLAY=$SOCKET"});
    const bool settled = !settledCapture(program, logStart).isNull();
    stop(program);
    QVERIFY2(settled, qPrintable(QString::fromLocal8Bit(program.readAllStandardError())));

    // The compositor's log of every request, as weston took it.
    static const QRegularExpression setAppId(
        QStringLiteral(R"re(xdg_toplevel@\d+\.set_app_id\("([^"]*)"\))re"));
    QStringList ids;
    for (auto match = setAppId.globalMatch(compositor->log()); match.hasNext();)
        ids << match.next().captured(1);
    QVERIFY2(!ids.isEmpty(), "weston's log shows no app id");
    QCOMPARE(ids.last(), id);
}

namespace {

// A top-level surface of the client, as the compositor's log has it.
struct Toplevel
{
    QString id; // xdg_toplevel@N
    QString surface; // its xdg_surface@N
    QString parent;
    QString title;
    int width = 0; // with the title bar Qt draws, as the compositor is told
};

// The client's top-level surfaces in the order it made them. An id may be
// used again once its surface is gone: each request goes to the last
// surface of that id.
QList<Toplevel> toplevels(const QString& log, QStringList* popupParents)
{
    static const QRegularExpression made(
        QStringLiteral(R"re(rq (xdg_surface@\d+)\.get_toplevel\(new id (xdg_toplevel@\d+)\))re"));
    static const QRegularExpression parented(
        QStringLiteral(R"re(rq (xdg_toplevel@\d+)\.set_parent\((\w+@\d+|nil)\))re"));
    static const QRegularExpression titled(
        QStringLiteral(R"re(rq (xdg_toplevel@\d+)\.set_title\("([^"]*)"\))re"));
    static const QRegularExpression popup(
        QStringLiteral(R"re(rq xdg_surface@\d+\.get_popup\(new id xdg_popup@\d+, (xdg_surface@\d+),)re"));
    static const QRegularExpression sized(
        QStringLiteral(R"re(rq (xdg_surface@\d+)\.set_window_geometry\(-?\d+, -?\d+, (\d+), \d+\))re"));
    QList<Toplevel> found;
    const auto last = [&](const QString& id) -> Toplevel* {
        for (auto it = found.rbegin(); it != found.rend(); ++it)
            if (it->id == id)
                return &*it;
        return nullptr;
    };
    const QStringList lines = log.split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        if (const auto m = made.match(line); m.hasMatch()) {
            found.append({m.captured(2), m.captured(1), {}, {}});
        } else if (const auto p = parented.match(line); p.hasMatch()) {
            if (Toplevel* toplevel = last(p.captured(1)))
                toplevel->parent = p.captured(2);
        } else if (const auto t = titled.match(line); t.hasMatch()) {
            if (Toplevel* toplevel = last(t.captured(1)))
                toplevel->title = t.captured(2);
        } else if (const auto u = popup.match(line); u.hasMatch()) {
            *popupParents << u.captured(1);
        } else if (const auto w = sized.match(line); w.hasMatch()) {
            for (auto it = found.rbegin(); it != found.rend(); ++it) {
                if (it->surface == w.captured(1)) {
                    it->width = w.captured(2).toInt();
                    break;
                }
            }
        }
    }
    return found;
}

} // namespace

// The compositor keeps a dialog above the window it belongs to, and closes
// it with it, only where the dialog names that window its parent; a menu is
// a popup of the window's surface. The probe opens the menu and every dialog
// of windowdialogs.h in turn, with no input; a copy fails as compression is
// made to fail in it.
void tst_Wayland::theMenuAndEveryDialogBelongToTheWindow()
{
    const qsizetype logStart = compositor->log().size();
    QProcess probe;
    const QString preload = qEnvironmentVariable("LD_PRELOAD");
    start(probe,
        {"QT_QPA_PLATFORM=wayland", "XDG_RUNTIME_DIR=$RUNTIME", "WAYLAND_DISPLAY=$SOCKET",
            QStringLiteral("LD_PRELOAD=%1%2")
                .arg(preload.isEmpty() ? QString() : preload + QLatin1Char(':'),
                    QStringLiteral(HEXAGRAM_FAILING_CALLS)),
            "HEXAGRAM_FAILING_CALL=deflate"},
        QStringLiteral(HEXAGRAM_DIALOGS_PROBE));
    const bool ended = endsWithin(probe, 60000);
    stop(probe);
    QVERIFY2(ended && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0,
        probe.readAllStandardError().constData());
    QStringList steps {"menu"};
    for (const WindowDialog& dialog : windowDialogs())
        steps << dialog.name;
    steps << "end";
    QCOMPARE(QString::fromLatin1(probe.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
        steps);

    QStringList popupParents;
    const QList<Toplevel> shown = toplevels(compositor->log().mid(logStart), &popupParents);
    QStringList described;
    for (const Toplevel& each : shown)
        described << QStringLiteral("'%1' (%2, parent %3)").arg(each.title, each.id, each.parent);
    const QString all = described.join(QLatin1String(", "));
    QVERIFY2(!shown.isEmpty(), "no top-level surface");
    const Toplevel& window = shown.first();
    QCOMPARE(window.title, QStringLiteral("Гексаграмма"));
    QVERIFY(window.parent.isEmpty() || window.parent == QLatin1String("nil"));
    QList<Toplevel> others = shown.mid(1);
    // A dialog made over another has that one, opened just before it, for
    // its parent.
    QStringList overTheOneBefore;
    for (const WindowDialog& dialog : windowDialogs()) {
        if (dialog.overTheOneBefore)
            overTheOneBefore << dialog.title;
    }
    for (qsizetype i = 1; i < shown.size(); ++i)
        QVERIFY2(shown[i].parent == (overTheOneBefore.contains(shown[i].title) ? shown[i - 1].id : window.id),
            qPrintable(all));
    // Qt makes the menu a popup of the window's surface when it has the
    // compositor's last input event to tie it to; this headless compositor
    // has no input at all, and the menu is a top-level surface of its own,
    // the window its parent, opened first.
    if (popupParents.isEmpty() && !others.isEmpty())
        others.removeFirst();
    else
        QCOMPARE(popupParents, QStringList {window.surface});
    // Each dialog, in turn, after those that lead to it (the file dialog
    // and the options dialog before a failed save's box); Qt's own dialogs are
    // titled in its language.
    QStringList titles;
    for (const Toplevel& other : others)
        titles << other.title;
    qsizetype at = 0;
    for (const WindowDialog& dialog : windowDialogs()) {
        if (dialog.qtContext) {
            QVERIFY2(at < titles.size() && !titles[at].isEmpty(), qPrintable(dialog.name + ": " + all));
            ++at;
            continue;
        }
        const qsizetype found = titles.indexOf(dialog.title, at);
        QVERIFY2(found >= 0, qPrintable(dialog.name + ": " + all));
        at = found + 1;
    }
    // Qt's title bar here centres the title in a 14-pixel font on the whole
    // width and cuts it where its buttons begin, 76 pixels from the right
    // edge: each title shows whole with that much room on either side.
    QFont titleFont;
    titleFont.setPixelSize(14);
    for (const Toplevel& each : QList<Toplevel> {window} + others) {
        const int needed = QFontMetrics(titleFont).horizontalAdvance(each.title) + 2 * 76;
        QVERIFY2(each.width >= needed,
            qPrintable(QStringLiteral("'%1' is %2 pixels wide, its title bar shows the title whole from %3")
                           .arg(each.title)
                           .arg(each.width)
                           .arg(needed)));
    }
}

void tst_Wayland::failsWithOneLine_data()
{
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<QString>("problem");
    QTest::addColumn<QString>("advice");

    QTest::newRow("WAYLAND_DISPLAY names no compositor")
        << QStringList {"QT_QPA_PLATFORM=wayland", "XDG_RUNTIME_DIR=$RUNTIME", "WAYLAND_DISPLAY=nosuch"}
        << "cannot open a window: cannot connect to the Wayland display 'nosuch' (no compositor there: "
           "socket "
           "$RUNTIME/nosuch)"
        << "check WAYLAND_DISPLAY";
    QTest::newRow("no WAYLAND_DISPLAY, none at wayland-0")
        << QStringList {"QT_QPA_PLATFORM=wayland", "XDG_RUNTIME_DIR=$RUNTIME"}
        << "cannot open a window: cannot connect to the Wayland display 'wayland-0' (no compositor there"
        << "check WAYLAND_DISPLAY";
    QTest::newRow("no XDG_RUNTIME_DIR to find the compositor in")
        << QStringList {"QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY=$SOCKET"}
        << "cannot open a window: XDG_RUNTIME_DIR is not set"
        << "set XDG_RUNTIME_DIR";
    QTest::newRow("WAYLAND_DISPLAY names a file that is no socket")
        << QStringList {"QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY=$NOT_A_SOCKET"}
        << "cannot open a window: cannot connect to the Wayland display '$NOT_A_SOCKET' (it does not answer"
        << "check WAYLAND_DISPLAY";
    QTest::newRow("Wayland session, no compositor, no X display")
        << QStringList {"XDG_SESSION_TYPE=wayland", "XDG_RUNTIME_DIR=$RUNTIME", "WAYLAND_DISPLAY=nosuch"}
        << "cannot open a window: cannot connect to the Wayland display 'nosuch' (no compositor there: "
           "socket "
           "$RUNTIME/nosuch), nor to an X display (DISPLAY is not set)"
        << "check WAYLAND_DISPLAY and DISPLAY";
    const QStringList wayland
        = {"QT_QPA_PLATFORM=wayland", "XDG_RUNTIME_DIR=$RUNTIME", "WAYLAND_DISPLAY=$SOCKET"};
    // The GL vendor library finds no EGL driver to load.
    QTest::newRow("compositor, no EGL driver")
        << wayland + QStringList {"__EGL_VENDOR_LIBRARY_FILENAMES=/dev/null"}
        << "cannot draw: no OpenGL context can be made on this Wayland display"
        << "libegl-mesa0 and libgl1-mesa-dri";
    QTest::newRow("compositor, no client buffer integration")
        << wayland + QStringList {"QT_WAYLAND_CLIENT_BUFFER_INTEGRATION=none"}
        << "cannot draw: no OpenGL context can be made on this display with "
           "QT_WAYLAND_CLIENT_BUFFER_INTEGRATION=none"
        << "unset it";
}

void tst_Wayland::failsWithOneLine()
{
    QFETCH(QStringList, settings);
    QFETCH(QString, problem);
    QFETCH(QString, advice);

    QProcess program;
    start(program, settings);
    verifyFailsWithOneLine(program, QLatin1String("hexagram: ") + expand(problem), advice);
}

// The compositor ends while the window stands: one line, status 1. Qt's
// event thread and its main thread race to find the connection broken, and
// each told it before; the race is run a few times over.
void tst_Wayland::lostCompositorIsToldOnce()
{
    for (int run = 1; run <= 6; ++run) {
        Compositor own;
        const QString error = own.start();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QProcess program;
        start(program,
            {"QT_QPA_PLATFORM=wayland", "XDG_RUNTIME_DIR=" + own.runtimeDir(),
                "WAYLAND_DISPLAY=" + own.socket()});
        bool shown = false;
        QString captureError;
        for (QDeadlineTimer deadline(30000); !shown && !deadline.hasExpired(); QTest::qWait(100)) {
            if (program.state() != QProcess::Running)
                break;
            const QImage screen = own.capture(&captureError);
            shown = !screen.isNull() && !windowArea(screen).isEmpty();
        }
        QVERIFY2(shown,
            qPrintable(QStringLiteral("run %1: no window within 30 s; stderr was:\n").arg(run)
                + QString::fromLocal8Bit(program.readAllStandardError())));
        own.kill();
        verifyFailsWithOneLine(program, QStringLiteral("hexagram: lost the Wayland display"), "compositor");
        if (QTest::currentTestFailed())
            QFAIL(qPrintable(QStringLiteral("in run %1").arg(run)));
    }
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString missing = missingPrerequisites();
    if (!missing.isEmpty())
        return missingToolsStatus("tst_wayland", missing);
    tst_Wayland test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_wayland.moc"
