// startupcheck.h: tells at start-up, in one line, why the program cannot open
// its window or draw in it.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <mutex>
#include <vector>

class QOpenGLContext;
class QWidget;

// Where the window system or OpenGL is missing, Qt aborts with a core dump or
// the view crashes on its first frame. This check turns each such case into
// one line on stderr, "hexagram: <problem>; <what to do>", and exit status 1.
//
// It lives across the start of main(): made before the application object, it
// holds back Qt's own messages, whose noise would drown that line, and turns
// Qt's fatal start-up error into the line and exit(1). release() hands the
// held messages back to Qt's output once the window is up; if start-up fails
// they are dropped.
class StartupCheck
{
public:
    // Reads -platform and -display from the arguments, as Qt will, but leaves
    // them for the application object to take.
    StartupCheck(int argc, char** argv);
    ~StartupCheck();
    StartupCheck(const StartupCheck&) = delete;
    StartupCheck& operator=(const StartupCheck&) = delete;

    // Before the application object: where Qt is asked for Wayland alone and
    // no compositor can be found, prints why and returns false. Qt and the
    // Wayland library would each print lines of their own on the way to the
    // same end.
    bool canConnect();
    // After the application object exists, before the window is built: can
    // an OpenGL context that runs the fixed-function pipeline be made? If
    // not, prints why and returns false.
    bool canDraw();
    // After the window is shown: did every OpenGL view in it get a context?
    // Some platforms give contexts but cannot show a view. If not, prints why
    // and returns false.
    bool viewsWork(const QWidget& window);
    // Start-up went well: Qt's messages go to its own output again, the held
    // ones first.
    void release();

private:
    struct HeldMessage
    {
        QtMsgType type = QtDebugMsg;
        QByteArray file;
        int line = 0;
        QByteArray function;
        QByteArray category;
        QString text;
    };

    static void handleMessage(QtMsgType type, const QMessageLogContext& context, const QString& text);
    [[noreturn]] void failNow(const QString& fatalText);
    // Why a window cannot be opened, and what to do; `what` empty for none.
    struct Problem
    {
        QString what;
        QString advice;
        QString line() const
        {
            return QStringLiteral("cannot open a window: ") + what + QStringLiteral("; ") + advice;
        }
    };

    QString windowSystemProblem();
    Problem x11Problem();
    bool triedWayland();
    static Problem waylandProblem(bool connectionFailed);
    static bool fail(const QString& problem);
    static bool runsFixedFunction(const QOpenGLContext& context);

    QString platformRequest;
    QString displayName;
    bool windowSystemUp = false;
    QtMessageHandler previousHandler = nullptr;
    std::mutex heldLock;
    std::vector<HeldMessage> held;
    bool released = false;
};
