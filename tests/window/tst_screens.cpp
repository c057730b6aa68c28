// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// Tests of the program on the screens people have, each on an X server of
// the test's own with openbox, which keeps windows off a panel's strut, and
// tint2 as a 30-pixel panel where a row asks for one. The real program runs
// as a child; what it shows is read back from that X server: where the
// window and its frame stand, what its panel and its view draw, and the
// icon it gives the window.
#include "childprocess.h"
#include "figurecheck.h"
#include "gui.h"
#include "missingtools.h"
#include "virtualx.h"
#include "xwindows.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QSlider>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <cmath>
#include <cstdlib>

namespace {

QString missing(const QStringList& tools)
{
    QStringList absent;
    for (const QString& tool : tools) {
        if (QStandardPaths::findExecutable(tool).isEmpty())
            absent << tool;
    }
    return absent.join(QLatin1String(", "));
}

// Whether `pixel` stands out from the panel's `background`.
bool isInk(QRgb pixel, QRgb background)
{
    return std::abs(qRed(pixel) - qRed(background)) + std::abs(qGreen(pixel) - qGreen(background))
        + std::abs(qBlue(pixel) - qBlue(background))
        > 60;
}

// Whether any pixel of `area` in `image` stands out from `background`.
bool hasInk(const QImage& image, const QRect& area, QRgb background)
{
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (isInk(image.pixel(x, y), background))
                return true;
    return false;
}

} // namespace

class tst_Screens : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void opensWholeOnTheScreen_data();
    void opensWholeOnTheScreen();
    void theWindowCarriesTheIcon();

private:
    // Starts the X server, openbox and, where asked, the panel; empty once
    // all are up, else why not.
    QString startDesktop(QSize screen, bool panel);
    // Starts the program at `factor` (none where empty) and waits for its
    // window; 0, with the case failed, where it does not come.
    xcb_window_t startProgram(const QString& factor);
    QRect workArea() const;
    // Where `window`'s inside stands on the screen, in device pixels.
    QRect placeOf(xcb_window_t window) const;
    QMargins frameOf(xcb_window_t window) const;
    QImage grab(const QRect& area) const;
    xcb_connection_t* c() const { return connection.get(); }
    xcb_window_t root() const { return xcb_setup_roots_iterator(xcb_get_setup(c())).data->root; }

    std::unique_ptr<VirtualX> x;
    xwindows::Connection connection {nullptr, xcb_disconnect};
    QProcess wm;
    QProcess panelProcess;
    QProcess program;
    QTemporaryDir work;
    std::unique_ptr<FigureCheck> check;
};

void tst_Screens::initTestCase()
{
    QVERIFY(QFile::exists(QStringLiteral(HEXAGRAM_BINARY)));
    QVERIFY(work.isValid());
    check = std::make_unique<FigureCheck>(DriverColour::Target::Window);
    QVERIFY2(check->setupError().isEmpty(), qPrintable(check->setupError()));
}

void tst_Screens::cleanup()
{
    stop(program);
    stop(panelProcess);
    stop(wm);
    connection.reset();
    x.reset();
}

QString tst_Screens::startDesktop(QSize screen, bool panel)
{
    x = std::make_unique<VirtualX>();
    if (QString error = x->start(screen); !error.isEmpty())
        return error;
    connection = xwindows::connect(x->display);
    if (xcb_connection_has_error(c()))
        return QStringLiteral("cannot connect to ") + x->display;
    wm.setProcessEnvironment(x->environment());
    wm.setProcessChannelMode(QProcess::MergedChannels);
    wm.start(QStringLiteral("openbox"), {"--sm-disable"});
    if (!waitFor([&] { return !xwindows::property(c(), root(), "_NET_WORKAREA").isEmpty(); }))
        return QStringLiteral("openbox was not up within 10 s: ") + QString::fromLocal8Bit(wm.readAll());
    if (!panel)
        return {};
    QFile config(work.filePath(QStringLiteral("tint2rc")));
    if (!config.open(QIODevice::WriteOnly))
        return QStringLiteral("cannot write the panel's settings");
    config.write("panel_items = T\npanel_size = 100% 30\npanel_position = bottom center horizontal\n"
                 "strut_policy = follow_size\npanel_background_id = 0\n");
    config.close();
    panelProcess.setProcessEnvironment(x->environment());
    panelProcess.setProcessChannelMode(QProcess::MergedChannels);
    panelProcess.start(QStringLiteral("tint2"), {"-c", config.fileName()});
    if (!waitFor([&] { return workArea().height() == screen.height() - 30; }))
        return QStringLiteral("the panel took no room within 10 s: ")
            + QString::fromLocal8Bit(panelProcess.readAll());
    return {};
}

xcb_window_t tst_Screens::startProgram(const QString& factor)
{
    QProcessEnvironment env = x->environment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    if (!factor.isEmpty())
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), factor);
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(HEXAGRAM_BINARY), {});
    if (!program.waitForStarted()) {
        QTest::qFail(qPrintable(program.errorString()), __FILE__, __LINE__);
        return 0;
    }
    xcb_window_t window = 0;
    // Standing once openbox has framed it and Qt has drawn it.
    waitFor(
        [&] {
            for (quint32 client : xwindows::numbers(xwindows::property(c(), root(), "_NET_CLIENT_LIST"))) {
                if (QString::fromUtf8(xwindows::property(c(), client, "_NET_WM_NAME"))
                        == QStringLiteral("Гексаграмма")
                    && !xwindows::property(c(), client, "_NET_FRAME_EXTENTS").isEmpty())
                    window = client;
            }
            return window != 0 || program.state() != QProcess::Running;
        },
        20000);
    if (!window) {
        QTest::qFail(qPrintable(QStringLiteral("no window within 20 s; stderr was:\n")
                         + QString::fromLocal8Bit(program.readAllStandardError())),
            __FILE__, __LINE__);
        return 0;
    }
    QTest::qWait(1500);
    return window;
}

QRect tst_Screens::workArea() const
{
    const QList<quint32> area = xwindows::numbers(xwindows::property(c(), root(), "_NET_WORKAREA"));
    return area.size() >= 4 ? QRect(int(area[0]), int(area[1]), int(area[2]), int(area[3])) : QRect();
}

QRect tst_Screens::placeOf(xcb_window_t window) const
{
    const xwindows::Reply<xcb_translate_coordinates_reply_t> at(
        xcb_translate_coordinates_reply(c(), xcb_translate_coordinates(c(), window, root(), 0, 0), nullptr));
    const xwindows::Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(c(), xcb_get_geometry(c(), window), nullptr));
    return at && geometry ? QRect(at->dst_x, at->dst_y, geometry->width, geometry->height) : QRect();
}

// openbox says its frame in the window's _NET_FRAME_EXTENTS: left, right,
// top, bottom.
QMargins tst_Screens::frameOf(xcb_window_t window) const
{
    const QList<quint32> e = xwindows::numbers(xwindows::property(c(), window, "_NET_FRAME_EXTENTS"));
    return e.size() == 4 ? QMargins(int(e[0]), int(e[2]), int(e[1]), int(e[3])) : QMargins();
}

QImage tst_Screens::grab(const QRect& area) const
{
    const xwindows::Reply<xcb_get_image_reply_t> reply(xcb_get_image_reply(c(),
        xcb_get_image(c(), XCB_IMAGE_FORMAT_Z_PIXMAP, root(), int16_t(area.x()), int16_t(area.y()),
            uint16_t(area.width()), uint16_t(area.height()), ~0U),
        nullptr));
    if (!reply)
        return {};
    const QImage image(xcb_get_image_data(reply.get()), area.width(), area.height(),
        qsizetype(area.width()) * 4, QImage::Format_RGB32);
    return image.copy();
}

void tst_Screens::opensWholeOnTheScreen_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QString>("factor"); // QT_SCALE_FACTOR, none where empty
    QTest::addColumn<bool>("panel"); // a 30-pixel panel at the bottom
    QTest::addColumn<double>("scale"); // where the window keeps the scale asked for; else 0, fitted below it

    QTest::newRow("1024 x 600, a netbook") << QSize(1024, 600) << QString() << false << 0.0;
    QTest::newRow("1280 x 720") << QSize(1280, 720) << QString() << false << 0.0;
    QTest::newRow("1366 x 768, the commonest laptop") << QSize(1366, 768) << QString() << false << 0.0;
    QTest::newRow("1366 x 768 with a panel") << QSize(1366, 768) << QString() << true << 0.0;
    QTest::newRow("1280 x 800 with a panel") << QSize(1280, 800) << QString() << true << 0.0;
    QTest::newRow("1366 x 768 at 1.25") << QSize(1366, 768) << QStringLiteral("1.25") << false << 0.0;
    QTest::newRow("1920 x 1080: as it is") << QSize(1920, 1080) << QString() << false << 1.0;
    QTest::newRow("3840 x 2160 at 2: as it is") << QSize(3840, 2160) << QStringLiteral("2") << false << 2.0;
    QTest::newRow("3840 x 2160 at 3: brought down")
        << QSize(3840, 2160) << QStringLiteral("3") << false << 0.0;
    QTest::newRow("1920 x 1080 at 0.75: as it is")
        << QSize(1920, 1080) << QStringLiteral("0.75") << false << 0.75;
    QTest::newRow("1920 x 1080 at 0.5: as it is")
        << QSize(1920, 1080) << QStringLiteral("0.5") << false << 0.5;
}

// The window, with its frame, lies inside the work area; its panel shows
// its five controls whole, a click on the fill box fills the figure the
// view draws exactly at that scale, and the keyboard works the next box.
void tst_Screens::opensWholeOnTheScreen()
{
    QFETCH(QSize, screen);
    QFETCH(QString, factor);
    QFETCH(bool, panel);
    QFETCH(double, scale);
    if (panel && !missing({"tint2"}).isEmpty()) {
        if (ciRun())
            QFAIL("not installed: tint2 (scripts/install-deps.sh --test installs it)");
        QSKIP("not installed: tint2 (scripts/install-deps.sh --test installs it)");
    }
    const QString error = startDesktop(screen, panel);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const xcb_window_t window = startProgram(factor);
    if (!window)
        return;

    const QRect inside = placeOf(window);
    const QRect framed = inside.marginsAdded(frameOf(window));
    QVERIFY2(workArea().contains(framed),
        qPrintable(QStringLiteral("the window with its frame stands at %1,%2 %3 x %4, outside the work area "
                                  "%5 x %6")
                       .arg(framed.x())
                       .arg(framed.y())
                       .arg(framed.width())
                       .arg(framed.height())
                       .arg(workArea().width())
                       .arg(workArea().height())));
    // Scaled evenly: the view stays square, the window 1000 x 800 at the scale.
    const double used = inside.width() / 1000.0;
    QVERIFY2(std::abs(inside.height() - 800 * used) <= 1, "the window is not scaled evenly");
    if (scale > 0)
        QCOMPARE(used, scale);
    else
        QVERIFY2(used >= 0.5 && used < (factor.isEmpty() ? 1 : factor.toDouble()),
            qPrintable(QStringLiteral("scaled by %1").arg(used)));

    // The form laid out here as the program lays it out, in Qt's pixels,
    // tells where each control stands in the window.
    FMain form;
    form.ensurePolished();
    form.layout()->activate();
    const QImage shown = grab(inside);
    const QPoint panelAt(800, 0);
    const auto onScreen = [&](const QRect& r) {
        return QRect(QPointF((r.topLeft() + panelAt) * used).toPoint(), QSizeF(r.size() * used).toSize());
    };
    const QRgb background = shown.pixel(shown.width() - 3, shown.height() - 3);
    // Each control's first and last strips of what it draws: a text cut off
    // at the window's edge, or a control drawn elsewhere, leaves one bare.
    const auto content = [](QWidget* control) {
        return QRect(control->pos(), control->sizeHint().boundedTo(control->size()));
    };
    struct Control
    {
        const char* name = nullptr;
        QRect area;
        bool upright = false; // its strips at the top and bottom, not left and right
    };
    const std::array<Control, 5> controls {
        {{"fill box", content(form.cbFill), false}, {"shading box", content(form.cbChangeColor), false},
            {"colour button", form.pbColor->geometry(), false}, {"label", content(form.textLabel1), false},
            {"slider", form.slider1->geometry(), true}}};
    for (const auto& control : controls) {
        const QRect area = onScreen(control.area);
        QVERIFY2(shown.rect().contains(area),
            qPrintable(QStringLiteral("the %1 is past the window's edge").arg(QLatin1String(control.name))));
        const int strip = std::max(2, (control.upright ? area.height() : area.width()) / 8);
        const QRect first = control.upright ? QRect(area.topLeft(), QSize(area.width(), strip))
                                            : QRect(area.topLeft(), QSize(strip, area.height()));
        const QRect last = control.upright
            ? QRect(area.left(), area.bottom() - strip + 1, area.width(), strip)
            : QRect(area.right() - strip + 1, area.top(), strip, area.height());
        QVERIFY2(hasInk(shown, first, background) && hasInk(shown, last, background),
            qPrintable(QStringLiteral("the %1 is not drawn whole at %2,%3 %4 x %5")
                           .arg(QLatin1String(control.name))
                           .arg(area.x())
                           .arg(area.y())
                           .arg(area.width())
                           .arg(area.height())));
    }

    const QPoint box = inside.topLeft() + onScreen(form.cbFill->geometry()).center();
    QCOMPARE(
        x->input({"mousemove", QString::number(box.x()), QString::number(box.y()), "click", "1"}), QString());
    const int side = qRound(800 * used);
    FigureParameters filled;
    filled.fill = true;
    QString faults;
    waitFor([&] {
        faults = check->faults(grab(QRect(inside.topLeft(), QSize(side, side))), filled);
        return faults.isEmpty();
    });
    QVERIFY2(faults.isEmpty(), qPrintable(faults));

    // The keyboard goes on from the box the click focused, to the next one.
    QCOMPARE(x->input({"key", "--delay", "50", "Tab", "space"}), QString());
    filled.shaded = true;
    waitFor([&] {
        faults = check->faults(grab(QRect(inside.topLeft(), QSize(side, side))), filled);
        return faults.isEmpty();
    });
    QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("after Tab and Space: ") + faults));
}

// X11 taskbars and task switchers read the window's pictures of its icon:
// each is the installed icon, drawn at that size.
void tst_Screens::theWindowCarriesTheIcon()
{
    if (!missing({"xprop", "rsvg-convert"}).isEmpty()) {
        if (ciRun())
            QFAIL("not installed: xprop, rsvg-convert (scripts/install-deps.sh --test installs them)");
        QSKIP("not installed: xprop, rsvg-convert (scripts/install-deps.sh --test installs them)");
    }
    const QString error = startDesktop(QSize(1280, 1024), false);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const xcb_window_t window = startProgram({});
    if (!window)
        return;
    const Run xprop = runProgram(QStringLiteral("xprop"),
        {"-id", QString::number(window), "-notype", "32c", "_NET_WM_ICON"}, x->environment());
    QVERIFY2(xprop.status == 0, xprop.err.constData());
    const QByteArray text = xprop.out.mid(xprop.out.indexOf('=') + 1);
    QList<quint32> values;
    for (const QByteArray& item : text.split(','))
        values << item.trimmed().toUInt();
    int pictures = 0;
    for (qsizetype at = 0; at + 2 <= values.size();) {
        const int width = int(values[at]);
        const int height = int(values[at + 1]);
        QVERIFY(width > 0 && width == height && at + 2 + qsizetype(width) * height <= values.size());
        QImage picture(width, height, QImage::Format_ARGB32);
        for (int i = 0; i < width * height; ++i)
            picture.setPixel(i % width, i / width, values[at + 2 + i]);
        at += 2 + qsizetype(width) * height;

        const QString drawn = work.filePath(QStringLiteral("icon-%1.png").arg(width));
        const Run rsvg = runProgram(QStringLiteral("rsvg-convert"),
            {"-w", QString::number(width), "-h", QString::number(width), "-o", drawn,
                QStringLiteral(HEXAGRAM_DATA_DIR "/org.hexagram.Hexagram.svg")},
            x->environment());
        QVERIFY2(rsvg.status == 0, rsvg.err.constData());
        const QImage expected = QImage(drawn).convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(expected.size(), picture.size());
        // The two rasterisers shade an edge's pixels a little apart.
        double difference = 0;
        for (int row = 0; row < width; ++row)
            for (int column = 0; column < width; ++column) {
                const QRgb a = picture.pixel(column, row), b = expected.pixel(column, row);
                // A colour counts as much as it is seen.
                const double seen = qAlpha(b) / 255.0;
                difference += std::abs(qAlpha(a) - qAlpha(b))
                    + (std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b))
                          + std::abs(qBlue(a) - qBlue(b)))
                        * seen;
            }
        difference /= 4.0 * width * width;
        QVERIFY2(difference < 4,
            qPrintable(QStringLiteral("the %1-pixel picture is %2 a channel off the installed icon")
                           .arg(width)
                           .arg(difference)));
        ++pictures;
    }
    QVERIFY2(pictures > 0, "the window has no picture of its icon");
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (const QString absent = missing({"Xvfb", "xdotool", "openbox"}); !absent.isEmpty())
        return missingToolsStatus("tst_screens", absent);
    tst_Screens test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_screens.moc"
