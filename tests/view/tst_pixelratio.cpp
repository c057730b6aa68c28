// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// The view when the screen's device pixel ratio changes while it is on
// screen, as when the desktop's scale setting is changed: once its window
// has its new size in device pixels, the next frame covers all of it, exact.
#include "figurecheck.h"
#include "viewcontainer.h"
#include "wgl.h"

#include <QGuiApplication>
#include <QTest>
#include <QWidget>

#include <GL/gl.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

Q_DECLARE_METATYPE(FigureParameters)

namespace {

// The desktop's settings as an XSETTINGS manager publishes them (the
// freedesktop.org XSETTINGS protocol), holding one, Xft/DPI, the screen's
// dots per inch that Qt derives the device pixel ratio from. Made before the
// application, so that Qt finds it at start-up and follows its changes.
class DesktopSettings
{
public:
    DesktopSettings()
        : connection(xcb_connect(nullptr, nullptr), xcb_disconnect)
    {
        if (xcb_connection_has_error(connection.get()) || hasManager())
            return;
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection.get())).data;
        owner = xcb_generate_id(connection.get());
        xcb_create_window(connection.get(), 0, owner, screen->root, 0, 0, 1, 1, 0,
            XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        setDpi(96);
        xcb_set_selection_owner(connection.get(), owner, atom("_XSETTINGS_S0"), XCB_CURRENT_TIME);
        xcb_flush(connection.get());
    }

    bool isValid() const { return owner != 0; }

    void setDpi(int dpi)
    {
        ++serial;
        // Byte order, serial, one setting: an integer (type 0) named
        // Xft/DPI, changed at this serial, in 1/1024 dots per inch.
        std::vector<uint8_t> data = {0, 0, 0, 0};
        append(data, serial);
        append(data, 1);
        const char* name = "Xft/DPI";
        const auto length = static_cast<uint8_t>(std::strlen(name));
        data.insert(data.end(), {0, 0, length, 0});
        data.insert(data.end(), name, name + length);
        while (data.size() % 4 != 0)
            data.push_back(0);
        append(data, serial);
        append(data, static_cast<uint32_t>(dpi * 1024));
        const xcb_atom_t settings = atom("_XSETTINGS_SETTINGS");
        xcb_change_property(connection.get(), XCB_PROP_MODE_REPLACE, owner, settings, settings, 8,
            static_cast<uint32_t>(data.size()), data.data());
        xcb_flush(connection.get());
    }

    // The window's size in device pixels, as the X server has it.
    QSize pixelSize(WId window) const
    {
        xcb_get_geometry_reply_t* reply = xcb_get_geometry_reply(
            connection.get(), xcb_get_geometry(connection.get(), static_cast<xcb_window_t>(window)), nullptr);
        if (!reply)
            return {};
        const QSize size(reply->width, reply->height);
        std::free(reply);
        return size;
    }

private:
    // A desktop's own settings manager is left alone: taking its place would
    // change the settings of every program on that desktop.
    bool hasManager() const
    {
        xcb_get_selection_owner_reply_t* reply = xcb_get_selection_owner_reply(
            connection.get(), xcb_get_selection_owner(connection.get(), atom("_XSETTINGS_S0")), nullptr);
        const bool owned = !reply || reply->owner != XCB_NONE;
        std::free(reply);
        return owned;
    }

    static void append(std::vector<uint8_t>& data, uint32_t value)
    {
        for (int byte = 0; byte < 4; ++byte)
            data.push_back(static_cast<uint8_t>(value >> (8 * byte)));
    }

    xcb_atom_t atom(const char* name) const
    {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection.get(),
            xcb_intern_atom(connection.get(), 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
        const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return found;
    }

    std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t*)> connection;
    xcb_window_t owner = 0;
    uint32_t serial = 0;
};

std::unique_ptr<DesktopSettings> desktop;

// Keeps each frame as drawn, the whole surface read from the back buffer
// before the swap: at the larger ratios the window is larger than the
// test's screen, whose server has no pixels beyond its edge.
class ReadingView : public wGL
{
public:
    QImage lastFrame;

protected:
    void paintGL() override
    {
        wGL::paintGL();
        const int side = qRound(width() * devicePixelRatio());
        QImage image(side, side, QImage::Format_RGBA8888);
        glReadPixels(0, 0, side, side, GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
        lastFrame = image.mirrored().convertToFormat(QImage::Format_RGB32);
    }
};

} // namespace

class tst_PixelRatio : public QObject
{
    Q_OBJECT

public:
    static void initMain()
    {
        if (qEnvironmentVariableIsSet("DISPLAY") && !qEnvironmentVariableIsSet("WAYLAND_DISPLAY"))
            desktop = std::make_unique<DesktopSettings>();
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void theFrameCoversTheWindowAtTheNewRatio_data();
    void theFrameCoversTheWindowAtTheNewRatio();

private:
    // Sets the desktop's dots per inch and waits for the view to follow, and
    // for its window to be laid out again at 800 x 800 points.
    bool changeTo(int dpi);

    std::unique_ptr<QWidget> window;
    ReadingView* view = nullptr;
    std::unique_ptr<FigureCheck> check;
};

void tst_PixelRatio::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !desktop || !desktop->isValid())
        QSKIP("needs an X11 display with no desktop settings manager, where the test publishes the "
              "desktop's settings itself");
    check = std::make_unique<FigureCheck>(DriverColour::Target::Window);
    QVERIFY2(check->setupError().isEmpty(), qPrintable(check->setupError()));
    window = std::make_unique<QWidget>();
    window->setFixedSize(1000, 800);
    view = embed<ReadingView>(window.get());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QTRY_VERIFY(!view->lastFrame.isNull());
    QCOMPARE(view->devicePixelRatio(), 1.0);
    QCOMPARE(view->lastFrame.size(), QSize(800, 800));
}

void tst_PixelRatio::cleanupTestCase()
{
    if (desktop)
        desktop->setDpi(96);
}

void tst_PixelRatio::theFrameCoversTheWindowAtTheNewRatio_data()
{
    QTest::addColumn<int>("dpi");
    QTest::addColumn<FigureParameters>("parameters");
    QTest::newRow("ratio 2, depth 7 filled, shaded")
        << 192 << FigureParameters {7, true, true, QColor(38, 75, 135)};
    QTest::newRow("ratio 1.5, depth 4 outlined") << 144 << FigureParameters {4, false, false, Qt::white};
    QTest::newRow("back to 1 after 2, depth 3 filled")
        << 96 << FigureParameters {3, true, false, QColor(200, 40, 40)};
}

void tst_PixelRatio::theFrameCoversTheWindowAtTheNewRatio()
{
    QFETCH(int, dpi);
    QFETCH(FigureParameters, parameters);
    // Each case starts from a frame drawn at another ratio.
    QVERIFY(changeTo(dpi == 96 ? 192 : 96));
    view->setMaxDepth(2);

    QVERIFY(changeTo(dpi));
    const int side = qRound(800 * dpi / 96.0);
    QCOMPARE(desktop->pixelSize(view->winId()), QSize(side, side));
    view->setParameters(parameters);
    QCOMPARE(view->lastFrame.size(), QSize(side, side));
    const QString faults = check->faults(view->lastFrame, parameters);
    QVERIFY2(faults.isEmpty(), qPrintable(faults));
}

bool tst_PixelRatio::changeTo(int dpi)
{
    desktop->setDpi(dpi);
    const qreal ratio = dpi / 96.0;
    if (!QTest::qWaitFor([&] { return qFuzzyCompare(view->devicePixelRatio(), ratio); }))
        return false;
    // Qt keeps the window's pixels and shrinks its size in points; its
    // container lays it out again at 800 x 800 points when next resized.
    view->resize(800, 800);
    const int side = qRound(800 * ratio);
    return QTest::qWaitFor([&] { return desktop->pixelSize(view->winId()) == QSize(side, side); });
}

QTEST_MAIN(tst_PixelRatio)
#include "tst_pixelratio.moc"
