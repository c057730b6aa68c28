// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// Tests of the program under real desktops, each on a virtual X server of
// the test's own: openbox, and weston nested in that X server with its X11
// backend, which takes the server's mouse and keyboard as its seat's. The
// real program runs as a child and is worked with real keys and clicks
// (xdotool on that X server); what it shows is read from the window system:
// the X server's windows under openbox, weston's log of every request and
// its screen under weston.
//
// A desktop that is not installed skips its cases (77 where all are
// skipped), except under CI, which installs them all.
#include "childprocess.h"
#include "missingtools.h"
#include "rendertool.h"
#include "virtualx.h"
#include "xwindows.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLibraryInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <utility>

namespace {

constexpr int screenWidth = 1280;
constexpr int screenHeight = 1024;
const QSize windowSize(1000, 800);
// The title bar and borders Qt draws around the window where the compositor
// draws none, and where its buttons are from the window's top right corner.
const QMargins qtFrame(3, 30, 3, 3);
const QPoint qtCloseButton(-15, -15);
const QPoint qtMaximiseButton(-37, -15);
// weston's background here: a colour no pixel of the window has.
constexpr QRgb background = qRgb(255, 0, 255);

QString missing(const QStringList& tools)
{
    QStringList absent;
    for (const QString& tool : tools) {
        if (QStandardPaths::findExecutable(tool).isEmpty())
            absent << tool;
    }
    return absent.join(QLatin1String(", "));
}

} // namespace

// A window manager or compositor of the test's own, and what the test
// reads of the program's windows there.
class Desktop
{
public:
    virtual ~Desktop() = default;

    // Empty once the desktop is up, else why not.
    virtual QString start() = 0;
    // The program's environment, on this desktop only.
    virtual QProcessEnvironment programEnvironment() const = 0;
    // The program has just been started.
    virtual void programStarted() { }
    // The program's windows, dialogs and menus on the screen now.
    virtual int openWindows() = 0;
    // Where the main window's inside is on the screen; empty until it is
    // there. Read while no dialog is open.
    virtual QRect windowArea() = 0;
    // The whole screen as it shows now; null where it cannot be read.
    virtual QImage screen() = 0;
    // Asks for the main window to be closed, or maximised, as this desktop
    // offers it; says why not, or nothing when done.
    virtual QString askToClose(const QRect& area) = 0;
    virtual QString askToMaximise(const QRect& area) = 0;

    // What the desktop saw of the program, for a look at what failed.
    virtual QString seen() const { return {}; }

    QString input(const QStringList& arguments) const { return x.input(arguments); }
    // The pointer is moved first, and given time to get there: weston's X11
    // backend may leave a motion unread until another event comes, which a
    // Shift press and release (that nothing takes) brings.
    QString click(QPoint at, int button = 1) const
    {
        QString moved
            = input({"mousemove", QString::number(at.x()), QString::number(at.y()), "key", "shift"});
        if (!moved.isEmpty())
            return moved;
        QTest::qWait(300);
        return input({"click", QString::number(button)});
    }

protected:
    VirtualX x;
};

// openbox on its own X server; the program on Qt's X11 platform.
class Openbox : public Desktop
{
public:
    ~Openbox() override { stop(wm); }

    QString start() override
    {
        if (QString error = x.start(QSize(screenWidth, screenHeight)); !error.isEmpty())
            return error;
        connection = xwindows::connect(x.display);
        if (xcb_connection_has_error(connection.get()))
            return QStringLiteral("cannot connect to ") + x.display;
        wm.setProcessEnvironment(x.environment());
        wm.setProcessChannelMode(QProcess::MergedChannels);
        wm.start(QStringLiteral("openbox"), {"--sm-disable"});
        if (!wm.waitForStarted())
            return QStringLiteral("openbox does not start: ") + wm.errorString();
        // Up when it names itself on the root window.
        const bool up
            = waitFor([&] { return !xwindows::property(c(), root(), "_NET_SUPPORTING_WM_CHECK").isEmpty(); });
        return up ? QString()
                  : QStringLiteral("openbox was not up within 10 s: ") + QString::fromLocal8Bit(wm.readAll());
    }

    QProcessEnvironment programEnvironment() const override
    {
        QProcessEnvironment env = x.environment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        return env;
    }

    // The view's own native window counts as one.
    int openWindows() override
    {
        const Run run = runProgram(
            QStringLiteral("xdotool"), {"search", "--onlyvisible", "--class", "hexagram"}, x.environment());
        const QList<QByteArray> lines = run.out.split('\n');
        return int(std::count_if(
            lines.begin(), lines.end(), [](const QByteArray& line) { return !line.isEmpty(); }));
    }

    QRect windowArea() override
    {
        const xcb_window_t window = mainWindow();
        if (!window)
            return {};
        const xwindows::Reply<xcb_translate_coordinates_reply_t> at(xcb_translate_coordinates_reply(
            c(), xcb_translate_coordinates(c(), window, root(), 0, 0), nullptr));
        return at ? QRect(QPoint(at->dst_x, at->dst_y), windowSize) : QRect();
    }

    QImage screen() override
    {
        const xcb_screen_t* s = xcb_setup_roots_iterator(xcb_get_setup(c())).data;
        const xwindows::Reply<xcb_get_image_reply_t> image(xcb_get_image_reply(c(),
            xcb_get_image(
                c(), XCB_IMAGE_FORMAT_Z_PIXMAP, root(), 0, 0, s->width_in_pixels, s->height_in_pixels, ~0U),
            nullptr));
        return image ? QImage(xcb_get_image_data(image.get()), s->width_in_pixels, s->height_in_pixels,
                   qsizetype(s->width_in_pixels) * 4, QImage::Format_RGB32)
                           .copy()
                     : QImage();
    }

    // As a task bar or the title bar's button asks: the window manager then
    // asks the program.
    QString askToClose(const QRect&) override
    {
        return send(mainWindow(), "_NET_CLOSE_WINDOW", {XCB_CURRENT_TIME, 2, 0, 0, 0});
    }

    QString askToMaximise(const QRect&) override
    {
        return send(mainWindow(), "_NET_WM_STATE",
            {1, xwindows::atom(c(), "_NET_WM_STATE_MAXIMIZED_VERT"),
                xwindows::atom(c(), "_NET_WM_STATE_MAXIMIZED_HORZ"), 2, 0});
    }

private:
    xcb_connection_t* c() const { return connection.get(); }
    xcb_window_t root() const { return xcb_setup_roots_iterator(xcb_get_setup(c())).data->root; }

    // The window the window manager lists with the program's title.
    xcb_window_t mainWindow() const
    {
        const QList<quint32> clients = xwindows::numbers(xwindows::property(c(), root(), "_NET_CLIENT_LIST"));
        for (quint32 client : clients) {
            if (QString::fromUtf8(xwindows::property(c(), client, "_NET_WM_NAME"))
                == QStringLiteral("Гексаграмма"))
                return client;
        }
        return 0;
    }

    QString send(xcb_window_t window, const char* message, const QList<quint32>& data) const
    {
        if (!window)
            return QStringLiteral("the window manager lists no window of the program");
        xcb_client_message_event_t event {};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = xwindows::atom(c(), message);
        for (int i = 0; i < data.size() && i < 5; ++i)
            event.data.data32[i] = data[i];
        xcb_send_event(c(), 0, root(),
            XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
            reinterpret_cast<const char*>(&event));
        xcb_flush(c());
        return {};
    }

    xwindows::Connection connection {nullptr, xcb_disconnect};
    QProcess wm;
};

// weston nested in its own X server, with Qt's title bar on the window; the
// program natively on Qt's Wayland platform.
class NestedWeston : public Desktop
{
public:
    NestedWeston()
    {
        // The Wayland library refuses a runtime directory others can enter.
        QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    ~NestedWeston() override { stop(weston); }

    // weston's window fills its X server's screen but for a strip at the
    // right and the bottom, where the pointer can leave it.
    QString start() override
    {
        if (QString error = x.start(QSize(screenWidth + 20, screenHeight + 20)); !error.isEmpty())
            return error;
        QFile config(work.filePath(QStringLiteral("weston.ini")));
        if (!runtime.isValid() || !work.isValid() || !config.open(QIODevice::WriteOnly))
            return QStringLiteral("no temporary directory");
        config.write("[core]\nidle-time=0\n\n[shell]\nbackground-color=0xffff00ff\npanel-position=none\n");
        config.close();
        QProcessEnvironment env = x.environment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        weston.setProcessEnvironment(env);
        weston.setProcessChannelMode(QProcess::MergedChannels);
        weston.setStandardOutputFile(work.filePath(QStringLiteral("weston.out")));
        // The log has every request and event.
        weston.start(QStringLiteral("weston"),
            {"--backend=x11-backend.so", "--use-pixman", QStringLiteral("--width=%1").arg(screenWidth),
                QStringLiteral("--height=%1").arg(screenHeight), "--socket=" + socket, "--idle-time=0",
                "--debug", "--config=" + config.fileName(),
                "--log=" + work.filePath(QStringLiteral("weston.log")), "--logger-scopes=log,proto"});
        if (!weston.waitForStarted())
            return QStringLiteral("weston does not start: ") + weston.errorString();
        QString error;
        const bool up = waitFor(
            [&] {
                const QImage screen = capture(&error);
                // Away from the pointer, which starts at the top left.
                return !screen.isNull() && screen.pixel(screenWidth - 1, screenHeight - 1) == background;
            },
            30000);
        // weston's X11 backend takes no motion of a pointer that was in its
        // window before the window was made, until the pointer enters it.
        if (up) {
            return input(
                {"mousemove", QString::number(screenWidth + 10), QString::number(screenHeight + 10), "sleep",
                    "0.2", "mousemove", QString::number(screenWidth / 2), QString::number(screenHeight / 2)});
        }
        QFile out(work.filePath(QStringLiteral("weston.out")));
        out.open(QIODevice::ReadOnly);
        return QStringLiteral("weston did not show its background within 30 s: %1; it wrote:\n%2")
            .arg(error, QString::fromLocal8Bit(out.readAll().right(2000)));
    }

    QProcessEnvironment programEnvironment() const override
    {
        QProcessEnvironment env = clientEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
        return env;
    }

    QProcessEnvironment clientEnvironment() const
    {
        QProcessEnvironment env = baseEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        env.insert(QStringLiteral("WAYLAND_DISPLAY"), socket);
        return env;
    }

    void programStarted() override { logStart = log().size(); }

    // The top-level surfaces and popups the program has made and not yet
    // destroyed, as weston's log has them since the program started. The
    // program is the only client that makes either.
    int openWindows() override
    {
        static const QRegularExpression request(QStringLiteral(
            R"re(rq (?:xdg_surface@\d+\.get_(?:toplevel|popup)\(new id (xdg_(?:toplevel|popup)@\d+)|(xdg_(?:toplevel|popup)@\d+)\.destroy\())re"));
        QSet<QString> open;
        const QString since = log().mid(logStart);
        for (auto match = request.globalMatch(since); match.hasNext();) {
            const QRegularExpressionMatch m = match.next();
            if (!m.captured(1).isEmpty())
                open.insert(m.captured(1));
            else
                open.remove(m.captured(2));
        }
        return int(open.size());
    }

    // Where weston put the window: the rows and columns of the screen that
    // are mostly not background (the pointer is not), inside Qt's frame.
    QRect windowArea() override
    {
        QString error;
        const QImage screen = capture(&error);
        if (screen.isNull())
            return {};
        QList<int> rows(screen.height()), columns(screen.width());
        for (int y = 0; y < screen.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(screen.constScanLine(y));
            for (int x = 0; x < screen.width(); ++x) {
                if ((line[x] & 0xffffff) != (background & 0xffffff)) {
                    ++rows[y];
                    ++columns[x];
                }
            }
        }
        const auto span = [](const QList<int>& counts) {
            const auto many = [](int count) { return count > 300; };
            const auto first = std::find_if(counts.begin(), counts.end(), many);
            const auto last = std::find_if(counts.rbegin(), counts.rend(), many);
            return first == counts.end()
                ? std::pair(0, -1)
                : std::pair(int(first - counts.begin()), int(counts.rend() - last) - 1);
        };
        const auto [left, right] = span(columns);
        const auto [top, bottom] = span(rows);
        const QRect frame(QPoint(left, top), QPoint(right, bottom));
        return frame.size() == windowSize.grownBy(qtFrame) ? frame.marginsRemoved(qtFrame) : QRect();
    }

    // weston offers no close of its own: Qt's title bar does.
    QImage screen() override
    {
        QString error;
        return capture(&error);
    }

    QString askToClose(const QRect& area) override
    {
        return click(QPoint(area.right(), area.top()) + qtCloseButton);
    }

    QString askToMaximise(const QRect& area) override
    {
        return click(QPoint(area.right(), area.top()) + qtMaximiseButton);
    }

    // The input weston sent the program, and the surfaces it made.
    QString seen() const override
    {
        static const QRegularExpression wanted(QStringLiteral(
            R"re(wl_pointer@\d+\.(enter|leave|button)|wl_keyboard@\d+\.(enter|leave|key)|get_(toplevel|popup)|xdg_(toplevel|popup)@\d+\.destroy)re"));
        QStringList lines = log().mid(logStart).split(QLatin1Char('\n'));
        lines.removeIf([](const QString& line) { return !wanted.match(line).hasMatch(); });
        return QStringLiteral("weston's log:\n") + lines.join(QLatin1Char('\n'));
    }

    QString log() const
    {
        QFile file(work.filePath(QStringLiteral("weston.log")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

private:
    QImage capture(QString* error) const
    {
        QDir shots(work.filePath(QStringLiteral("shots")));
        shots.removeRecursively();
        shots.mkpath(QStringLiteral("."));
        QProcess shooter;
        shooter.setProcessEnvironment(clientEnvironment());
        shooter.setWorkingDirectory(shots.path());
        shooter.setProcessChannelMode(QProcess::MergedChannels);
        shooter.start(QStringLiteral("weston-screenshooter"), {});
        if (!shooter.waitForFinished(30000) || shooter.exitCode() != 0) {
            *error
                = QStringLiteral("weston-screenshooter failed: ") + QString::fromLocal8Bit(shooter.readAll());
            stop(shooter);
            return {};
        }
        const QStringList files = shots.entryList({QStringLiteral("*.png")}, QDir::Files);
        if (files.size() != 1) {
            *error = QStringLiteral("weston-screenshooter wrote %1 pictures").arg(files.size());
            return {};
        }
        return QImage(shots.filePath(files.first())).convertToFormat(QImage::Format_RGB32);
    }

    QTemporaryDir runtime;
    QTemporaryDir work;
    const QString socket = QStringLiteral("hexagram-desktop");
    QProcess weston;
    qsizetype logStart = 0;
};

// Waits up to `ms` for the program to have `count` windows open, and fails
// the case, saying what the desktop saw, where it does not.
#define VERIFY_OPEN_WINDOWS(count, ms)                                                                       \
    QVERIFY2(waitFor([&] { return on->openWindows() == (count); }, ms),                                      \
        qPrintable(QStringLiteral("%1 windows open, not %2; %3")                                             \
                       .arg(on->openWindows())                                                               \
                       .arg(count)                                                                           \
                       .arg(on->seen())))

class tst_Desktops : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();

    void eachDialogKeepsTheKeyboard_data();
    void eachDialogKeepsTheKeyboard();
    void keysOnTheViewReachTheMenuAndTheWindow_data();
    void keysOnTheViewReachTheMenuAndTheWindow();
    void closingWaitsForTheOpenDialog_data();
    void closingWaitsForTheOpenDialog();
    void aMaximiseRequestChangesNothing_data();
    void aMaximiseRequestChangesNothing();
    void pastingGivesTheRenderToolsFiles_data();
    void pastingGivesTheRenderToolsFiles();

private:
    static void addDesktops(const QStringList& names, const QString& what, const QString& keys);
    static void addDialogs(const QStringList& dialogs);
    // The desktop of the case's row, started on first use; null, with the
    // case skipped or failed, where it cannot be.
    Desktop* desktop(const QString& name);
    // Starts the program there and waits until its window stands on the
    // screen; false, with the case failed, where it does not.
    bool startProgram(Desktop* on);
    QString keys(const QString& keys) const;
    // The open windows, once they have not changed for half a second.
    int settledWindows() const;

    std::map<QString, std::unique_ptr<Desktop>> desktops;
    std::map<QString, QString> desktopErrors;
    Desktop* current = nullptr;
    QProcess program;
    QRect area;
    int baseline = 0;
};

void tst_Desktops::initTestCase()
{
    QVERIFY(QFile::exists(QStringLiteral(HEXAGRAM_BINARY)));
}

void tst_Desktops::cleanup()
{
    stop(program);
}

void tst_Desktops::cleanupTestCase()
{
    desktops.clear();
}

Desktop* tst_Desktops::desktop(const QString& name)
{
    if (auto found = desktops.find(name); found != desktops.end())
        return found->second.get();
    if (auto failed = desktopErrors.find(name); failed != desktopErrors.end()) {
        QTest::qFail(qPrintable(failed->second), __FILE__, __LINE__);
        return nullptr;
    }
    const QString absent = name == QLatin1String("openbox")
        ? missing({"openbox"})
        : missing({"weston", "weston-screenshooter", "wl-paste"});
    const QDir platforms(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QLatin1String("/platforms"));
    const bool noWaylandPlatform = name != QLatin1String("openbox")
        && platforms.entryList({QStringLiteral("libqwayland-*.so")}).isEmpty();
    if (!absent.isEmpty() || noWaylandPlatform) {
        const QString why = QStringLiteral("not installed: %1 (scripts/install-deps.sh --test installs it)")
                                .arg(noWaylandPlatform ? QStringLiteral("qt6-wayland") : absent);
        if (ciRun())
            QTest::qFail(qPrintable(why), __FILE__, __LINE__);
        else
            QTest::qSkip(qPrintable(why), __FILE__, __LINE__);
        return nullptr;
    }
    std::unique_ptr<Desktop> made;
    if (name == QLatin1String("openbox"))
        made = std::make_unique<Openbox>();
    else
        made = std::make_unique<NestedWeston>();
    if (const QString error = made->start(); !error.isEmpty()) {
        desktopErrors[name] = error;
        QTest::qFail(qPrintable(error), __FILE__, __LINE__);
        return nullptr;
    }
    return (desktops[name] = std::move(made)).get();
}

bool tst_Desktops::startProgram(Desktop* on)
{
    current = on;
    program.setProcessEnvironment(on->programEnvironment());
    on->programStarted();
    program.start(QStringLiteral(HEXAGRAM_BINARY), {});
    if (!program.waitForStarted()) {
        QTest::qFail(qPrintable(program.errorString()), __FILE__, __LINE__);
        return false;
    }
    area = {};
    waitFor(
        [&] { return program.state() != QProcess::Running || !(area = on->windowArea()).isEmpty(); }, 30000);
    if (area.isEmpty()) {
        QTest::qFail(
            qPrintable(QStringLiteral("the window did not stand on the screen within 30 s; stderr was:\n")
                + QString::fromLocal8Bit(program.readAllStandardError())),
            __FILE__, __LINE__);
        return false;
    }
    baseline = settledWindows();
    return true;
}

QString tst_Desktops::keys(const QString& keys) const
{
    return current->input(QStringList {"key", "--delay", "50"} + keys.split(QLatin1Char(' ')));
}

int tst_Desktops::settledWindows() const
{
    int now = current->openWindows();
    for (QDeadlineTimer deadline(5000); !deadline.hasExpired();) {
        QTest::qWait(500);
        const int then = std::exchange(now, current->openWindows());
        if (then == now)
            break;
    }
    return now;
}

// One row for each desktop that has the case.
void tst_Desktops::addDesktops(const QStringList& names, const QString& what, const QString& keys)
{
    for (const QString& name : names)
        QTest::newRow(qPrintable(name + QLatin1String(": ") + what)) << name << keys;
}

// One row for each dialog named on each desktop, with the keys that open it
// from the program's window.
void tst_Desktops::addDialogs(const QStringList& dialogs)
{
    QTest::addColumn<QString>("desktop");
    QTest::addColumn<QString>("keys"); // that open the dialog

    static const std::map<QString, QString> opening = {{"About box", "F1"}, {"About Qt", "Menu q"},
        {"colour dialog", "Tab Tab space"}, {"file dialog", "ctrl+s"}};
    for (const QString& dialog : dialogs)
        addDesktops({"openbox", "weston"}, dialog, opening.at(dialog));
}

void tst_Desktops::eachDialogKeepsTheKeyboard_data()
{
    addDialogs({"About box", "About Qt", "colour dialog", "file dialog"});
}

// A click on the window under an open dialog leaves the keyboard with the
// dialog (a window manager may give it to the window, where every key is
// lost while the dialog blocks it): Escape still closes the dialog.
void tst_Desktops::eachDialogKeepsTheKeyboard()
{
    QFETCH(QString, desktop);
    QFETCH(QString, keys);

    Desktop* on = this->desktop(desktop);
    if (!on || !startProgram(on))
        return;
    QCOMPARE(this->keys(keys), QString());
    VERIFY_OPEN_WINDOWS(baseline + 1, 10000);
    // The panel's empty corner, at the top right, where no dialog opens.
    QCOMPARE(on->click(area.topRight() + QPoint(-5, 5)), QString());
    QCOMPARE(this->keys(QStringLiteral("Escape")), QString());
    VERIFY_OPEN_WINDOWS(baseline, 5000);
}

void tst_Desktops::keysOnTheViewReachTheMenuAndTheWindow_data()
{
    QTest::addColumn<QString>("desktop");
    QTest::addColumn<QString>("keys"); // unused
    QTest::addColumn<bool>("panelFirst"); // a click on the panel's fill box before the right click

    for (const char* name : {"openbox", "weston"}) {
        QTest::newRow(qPrintable(QLatin1String(name) + QLatin1String(": right click, Escape, F1")))
            << name << QString() << false;
        QTest::newRow(
            qPrintable(QLatin1String(name) + QLatin1String(": panel click, right click, Escape, F1")))
            << name << QString() << true;
    }
}

// weston gives the keyboard to the view's own surface after a click on it:
// Escape still closes the menu the click opened, and a shortcut still works;
// as well after a click on the panel had the keyboard on the window.
void tst_Desktops::keysOnTheViewReachTheMenuAndTheWindow()
{
    QFETCH(QString, desktop);
    QFETCH(bool, panelFirst);

    Desktop* on = this->desktop(desktop);
    if (!on || !startProgram(on))
        return;
    if (panelFirst) {
        // The fill box, at the panel's top left: the figure's middle fills.
        QCOMPARE(on->click(area.topLeft() + QPoint(818, 20)), QString());
        QVERIFY2(waitFor([&] {
            const QImage shown = on->screen();
            return !shown.isNull() && shown.pixel(area.topLeft() + QPoint(400, 400)) == qRgb(255, 255, 255);
        }),
            "the click on the fill box filled no figure");
    }
    QCOMPARE(on->click(area.topLeft() + QPoint(300, 300), 3), QString());
    VERIFY_OPEN_WINDOWS(baseline + 1, 10000);
    QCOMPARE(keys(QStringLiteral("Escape")), QString());
    VERIFY_OPEN_WINDOWS(baseline, 5000);
    QCOMPARE(keys(QStringLiteral("F1")), QString());
    VERIFY_OPEN_WINDOWS(baseline + 1, 10000);
    QCOMPARE(keys(QStringLiteral("Escape")), QString());
    VERIFY_OPEN_WINDOWS(baseline, 5000);
}

void tst_Desktops::closingWaitsForTheOpenDialog_data()
{
    addDialogs({"About box", "file dialog"});
}

// The desktop's close, while a dialog is open, leaves the window and the
// dialog as they are; once the dialog is closed, the same close ends the
// program.
void tst_Desktops::closingWaitsForTheOpenDialog()
{
    QFETCH(QString, desktop);
    QFETCH(QString, keys);

    Desktop* on = this->desktop(desktop);
    if (!on || !startProgram(on))
        return;
    QCOMPARE(this->keys(keys), QString());
    VERIFY_OPEN_WINDOWS(baseline + 1, 10000);
    QCOMPARE(on->askToClose(area), QString());
    QVERIFY2(!endsWithin(program, 1500), "the program ended with the dialog open");
    VERIFY_OPEN_WINDOWS(baseline + 1, 0);
    QCOMPARE(this->keys(QStringLiteral("Escape")), QString());
    VERIFY_OPEN_WINDOWS(baseline, 5000);
    QCOMPARE(on->askToClose(area), QString());
    QVERIFY2(endsWithin(program, 10000),
        qPrintable(
            QStringLiteral("the close did not end the program once the dialog was closed; ") + on->seen()));
    QVERIFY2(program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0,
        program.readAllStandardError().constData());
}

void tst_Desktops::aMaximiseRequestChangesNothing_data()
{
    QTest::addColumn<QString>("desktop");
    QTest::addColumn<QString>("keys"); // unused

    addDesktops({"openbox"}, "maximise asked of the window manager", {});
    addDesktops({"weston"}, "maximise button of Qt's title bar", {});
}

// The window stays where it was at its one size; it draws on after it
// (weston ends a program that draws at its own size once maximised).
void tst_Desktops::aMaximiseRequestChangesNothing()
{
    QFETCH(QString, desktop);

    Desktop* on = this->desktop(desktop);
    if (!on || !startProgram(on))
        return;
    QCOMPARE(on->askToMaximise(area), QString());
    QTest::qWait(1000);
    QCOMPARE(on->windowArea(), area);
    // A dialog opening redraws the window as it goes inactive.
    QCOMPARE(keys(QStringLiteral("F1")), QString());
    VERIFY_OPEN_WINDOWS(baseline + 1, 10000);
    QCOMPARE(keys(QStringLiteral("Escape")), QString());
    VERIFY_OPEN_WINDOWS(baseline, 5000);
    QVERIFY2(program.state() == QProcess::Running, program.readAllStandardError().constData());
    QCOMPARE(on->windowArea(), area);
}

void tst_Desktops::pastingGivesTheRenderToolsFiles_data()
{
    QTest::addColumn<QString>("desktop");
    QTest::addColumn<QString>("keys"); // that set the figure on the panel
    QTest::addColumn<QStringList>("options"); // hexagram-render's for that figure

    QTest::newRow("weston: the first picture") << "weston" << QString() << QStringList();
    QTest::newRow("weston: depth 7, filled, shaded")
        << "weston"
        << "space Tab space Tab Tab End" << QStringList {"--depth", "7", "--fill", "--shade"};
}

// Another Wayland client pastes the copy as the PNG and the SVG that
// hexagram-render writes, byte for byte, and any other image type as that
// same picture.
void tst_Desktops::pastingGivesTheRenderToolsFiles()
{
    QFETCH(QString, desktop);
    QFETCH(QString, keys);
    QFETCH(QStringList, options);

    Desktop* on = this->desktop(desktop);
    if (!on || !startProgram(on))
        return;
    if (!keys.isEmpty())
        QCOMPARE(this->keys(keys), QString());
    QCOMPARE(this->keys(QStringLiteral("ctrl+c")), QString());

    RenderTool tool;
    QVERIFY2(tool.setupError().isEmpty(), qPrintable(tool.setupError()));
    QVERIFY(tool.startCase());
    const auto paste = [&](const QString& type) {
        QByteArray got;
        waitFor([&] {
            got = runProgram(QStringLiteral("wl-paste"), {"--no-newline", "--type", type},
                static_cast<NestedWeston*>(on)->clientEnvironment())
                      .out;
            return !got.isEmpty();
        });
        return got;
    };
    for (const QString suffix : {"png", "svg"}) {
        const QString reference = tool.path(QStringLiteral("reference.") + suffix);
        const Run run = tool.run(options + QStringList {"--size", "800", "-o", reference});
        QVERIFY2(run.status == 0, run.err.constData());
        QFile file(reference);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray expected = file.readAll();
        const QString type
            = suffix == QLatin1String("png") ? QStringLiteral("image/png") : QStringLiteral("image/svg+xml");
        const QByteArray got = paste(type);
        QVERIFY2(got == expected,
            qPrintable(QStringLiteral("%1: %2 bytes pasted, %3 written by hexagram-render")
                           .arg(type)
                           .arg(got.size())
                           .arg(expected.size())));
        if (suffix == QLatin1String("png")) {
            const QImage bitmap = QImage::fromData(paste(QStringLiteral("image/bmp")), "bmp");
            QVERIFY2(!bitmap.isNull(), "image/bmp is no BMP");
            QCOMPARE(bitmap.convertToFormat(QImage::Format_RGB32),
                QImage::fromData(expected, "png").convertToFormat(QImage::Format_RGB32));
        }
    }
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Each desktop skips its own cases where it is missing; without the X
    // server and the input tool there is no desktop at all.
    const QString absent = missing({"Xvfb", "xdotool"});
    if (!absent.isEmpty() || (!missing({"openbox"}).isEmpty() && !missing({"weston"}).isEmpty())) {
        return missingToolsStatus(
            "tst_desktops", absent.isEmpty() ? QStringLiteral("openbox, weston") : absent);
    }
    tst_Desktops test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_desktops.moc"
