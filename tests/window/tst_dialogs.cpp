// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// Tests of the program's window and dialogs as the window system has them.
// The real program runs as a child, worked with real keys: its window has a
// title and offers no maximise button, and every dialog it opens (the table
// in windowdialogs.h) is transient for that window and titled in the
// panel's language where Qt's Russian translation is installed.
#include "childprocess.h"
#include "realinput.h"
#include "windowdialogs.h"
#include "xwindows.h"

#include <QDeadlineTimer>
#include <QLibraryInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

using namespace xwindows;

namespace {

// _MOTIF_WM_HINTS: flags, functions, decorations, and the bits of each.
constexpr quint32 motifFunctions = 1, motifDecorations = 2;
constexpr quint32 functionMinimize = 0x08, functionMaximize = 0x10, functionClose = 0x20;
constexpr quint32 decorationTitle = 0x08, decorationMaximize = 0x40;

} // namespace

class tst_Dialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void theWindowHasATitleAndNoMaximiseButton();
    void eachDialogIsTransientForTheWindow_data();
    void eachDialogIsTransientForTheWindow();

private:
    // Qt's own text in the dialogs: Russian where the translation is installed.
    QString qtText(const char* context, const char* source) const;
    xcb_window_t transientFor(xcb_window_t window) const;
    QString title(xcb_window_t window) const;
    // Starts the program and waits for its window; `failingCall`, where not
    // empty, is made to fail in it (failingcalls.cpp).
    void startProgram(const QString& failingCall);
    // The program's top-level window shown that is neither its main window
    // nor `other`, within 10 s; 0 where none is.
    xcb_window_t newDialog(xcb_window_t other) const;

    Connection x {nullptr, xcb_disconnect};
    QTranslator russian;
    QProcess program;
    xcb_window_t window = 0;
};

void tst_Dialogs::initTestCase()
{
    x = xwindows::connect(qEnvironmentVariable("DISPLAY"));
    QVERIFY2(!xcb_connection_has_error(x.get()), "the test needs an X display");
    QVERIFY(QFile::exists(QStringLiteral(HEXAGRAM_BINARY)));
    // Missing, the program's dialogs stay in Qt's English.
    (void)russian.load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

void tst_Dialogs::startProgram(const QString& failingCall)
{
    const QProcessEnvironment own = QProcessEnvironment::systemEnvironment();
    QProcessEnvironment env;
    // The suite's own home and XDG folders: the file dialog, once accepted,
    // keeps its settings in XDG_CONFIG_HOME.
    for (const char* name :
        {"PATH", "HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "DISPLAY",
            "XAUTHORITY", "XDG_RUNTIME_DIR", "LD_PRELOAD", "ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"}) {
        if (own.contains(QLatin1String(name)))
            env.insert(QLatin1String(name), own.value(QLatin1String(name)));
    }
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    if (!failingCall.isEmpty()) {
        const QString preload = env.value(QStringLiteral("LD_PRELOAD"));
        env.insert(QStringLiteral("LD_PRELOAD"),
            (preload.isEmpty() ? QString() : preload + QLatin1Char(':'))
                + QStringLiteral(HEXAGRAM_FAILING_CALLS));
        env.insert(QStringLiteral("HEXAGRAM_FAILING_CALL"), failingCall);
    }
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(HEXAGRAM_BINARY), {});
    QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));

    window = 0;
    for (QDeadlineTimer deadline(30000); !window && !deadline.hasExpired(); QTest::qWait(50)) {
        QVERIFY2(program.state() == QProcess::Running, program.readAllStandardError().constData());
        const QList<xcb_window_t> shown = topLevels(x.get(), "hexagram");
        if (shown.size() == 1)
            window = shown.first();
    }
    QVERIFY2(window, "the program's window did not appear within 30 s");
    REAL_INPUT({"windowfocus", "--sync", QString::number(window)});
}

void tst_Dialogs::cleanup()
{
    stop(program);
}

QString tst_Dialogs::qtText(const char* context, const char* source) const
{
    const QString translated = russian.translate(context, source);
    return translated.isEmpty() ? QString::fromLatin1(source) : translated;
}

xcb_window_t tst_Dialogs::transientFor(xcb_window_t window) const
{
    return numbers(xwindows::property(x.get(), window, XCB_ATOM_WM_TRANSIENT_FOR)).value(0);
}

QString tst_Dialogs::title(xcb_window_t window) const
{
    return QString::fromUtf8(xwindows::property(x.get(), window, "_NET_WM_NAME"));
}

// A title for the task bar and the window list, and, as the window cannot
// be resized, no maximise button asked of the window manager.
xcb_window_t tst_Dialogs::newDialog(xcb_window_t other) const
{
    for (QDeadlineTimer deadline(10000); !deadline.hasExpired(); QTest::qWait(50)) {
        const QList<xcb_window_t> shown = topLevels(x.get(), "hexagram");
        for (xcb_window_t each : shown) {
            if (each != window && each != other)
                return each;
        }
    }
    return 0;
}

void tst_Dialogs::theWindowHasATitleAndNoMaximiseButton()
{
    startProgram({});
    QVERIFY(!xwindows::property(x.get(), window, XCB_ATOM_WM_NAME).isEmpty());
    QCOMPARE(title(window), QStringLiteral("Гексаграмма"));

    const QList<quint32> hints = numbers(xwindows::property(x.get(), window, "_MOTIF_WM_HINTS"));
    QVERIFY2(hints.size() >= 3, "no _MOTIF_WM_HINTS");
    QCOMPARE(hints[0] & (motifFunctions | motifDecorations), motifFunctions | motifDecorations);
    QCOMPARE(
        hints[1] & (functionMinimize | functionMaximize | functionClose), functionMinimize | functionClose);
    QCOMPARE(hints[2] & (decorationTitle | decorationMaximize), decorationTitle);
}

void tst_Dialogs::eachDialogIsTransientForTheWindow_data()
{
    QTest::addColumn<QList<QStringList>>("presses");
    QTest::addColumn<QString>("expectedTitle");
    QTest::addColumn<QString>("failingCall");
    QTest::addColumn<bool>("overTheOneBefore");

    for (const WindowDialog& dialog : windowDialogs()) {
        QTest::newRow(qPrintable(dialog.name))
            << dialog.presses
            << (dialog.qtContext ? qtText(dialog.qtContext, qPrintable(dialog.title)) : dialog.title)
            << dialog.failingCall << dialog.overTheOneBefore;
    }
}

// Each dialog on the way is transient for the window too: the file dialog
// before the options dialog, the options dialog before a failure.
void tst_Dialogs::eachDialogIsTransientForTheWindow()
{
    QFETCH(QList<QStringList>, presses);
    QFETCH(QString, expectedTitle);
    QFETCH(QString, failingCall);
    QFETCH(bool, overTheOneBefore);

    startProgram(failingCall);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    xcb_window_t dialog = 0;
    for (qsizetype stage = 0; stage < presses.size(); ++stage) {
        QStringList press = presses[stage];
        press.replaceInStrings(QStringLiteral("$FOLDER"), folder.path());
        REAL_INPUT({"windowfocus", "--sync", QString::number(dialog ? dialog : window)});
        QList<QStringList> commands {{}};
        for (const QString& word : press) {
            if (word == QLatin1String("then"))
                commands.append(QStringList());
            else
                commands.last() << word;
        }
        for (const QStringList& command : commands) {
            if (command == QStringList {"unlink"})
                QVERIFY(folder.remove());
            else
                REAL_INPUT(QStringList {command.constFirst(), "--delay", "50"} + command.mid(1));
        }
        const xcb_window_t before = dialog;
        dialog = newDialog(dialog);
        QVERIFY2(dialog, qPrintable(QStringLiteral("no dialog appeared within 10 s of: ") + press.join(' ')));
        const bool last = stage == presses.size() - 1;
        QCOMPARE(transientFor(dialog), last && overTheOneBefore ? before : window);
    }
    QVERIFY(!xwindows::property(x.get(), dialog, XCB_ATOM_WM_NAME).isEmpty());
    QCOMPARE(title(dialog), expectedTitle);
}

QTEST_MAIN(tst_Dialogs)
#include "tst_dialogs.moc"
