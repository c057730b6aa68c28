// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// Tests of the program's window and dialogs as the window system has them.
// The real program runs as a child, worked with real keys: its window has a
// title and offers no maximise button, and every dialog it opens is
// transient for that window and titled in the panel's language where Qt's
// Russian translation is installed.
#include "childprocess.h"
#include "realinput.h"
#include "xwindows.h"

#include <QDeadlineTimer>
#include <QLibraryInfo>
#include <QProcess>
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
    void init();
    void cleanup();

    void theWindowHasATitleAndNoMaximiseButton();
    void eachDialogIsTransientForTheWindow_data();
    void eachDialogIsTransientForTheWindow();

private:
    // Qt's own text in the dialogs: Russian where the translation is installed.
    QString qtText(const char* context, const char* source) const;
    xcb_window_t transientFor(xcb_window_t window) const;
    QString title(xcb_window_t window) const;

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

void tst_Dialogs::init()
{
    const QProcessEnvironment own = QProcessEnvironment::systemEnvironment();
    QProcessEnvironment env;
    for (const char* name : {"PATH", "HOME", "DISPLAY", "XAUTHORITY", "XDG_RUNTIME_DIR", "LD_PRELOAD",
             "ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"}) {
        if (own.contains(QLatin1String(name)))
            env.insert(QLatin1String(name), own.value(QLatin1String(name)));
    }
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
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
void tst_Dialogs::theWindowHasATitleAndNoMaximiseButton()
{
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
    QTest::addColumn<QString>("keys"); // pressed in turn
    QTest::addColumn<QString>("expectedTitle");

    QTest::newRow("colour dialog, Space on the colour button")
        << "Tab Tab space" << qtText("QColorDialog", "Select Color");
    QTest::newRow("file dialog, Ctrl+S") << "ctrl+s"
                                         << "Сохранить изображение";
    QTest::newRow("About box, F1") << "F1"
                                   << "О программе";
    QTest::newRow("About Qt, from the menu") << "Menu q"
                                             << "О Qt";
}

void tst_Dialogs::eachDialogIsTransientForTheWindow()
{
    QFETCH(QString, keys);
    QFETCH(QString, expectedTitle);

    REAL_INPUT(QStringList {"key", "--delay", "50"} + keys.split(QLatin1Char(' ')));
    xcb_window_t dialog = 0;
    for (QDeadlineTimer deadline(10000); !dialog && !deadline.hasExpired(); QTest::qWait(50)) {
        const QList<xcb_window_t> shown = topLevels(x.get(), "hexagram");
        for (xcb_window_t each : shown) {
            if (each != window)
                dialog = each;
        }
    }
    QVERIFY2(dialog, "no dialog appeared within 10 s");
    QCOMPARE(transientFor(dialog), window);
    QVERIFY(!xwindows::property(x.get(), dialog, XCB_ATOM_WM_NAME).isEmpty());
    QCOMPARE(title(dialog), expectedTitle);
}

QTEST_MAIN(tst_Dialogs)
#include "tst_dialogs.moc"
