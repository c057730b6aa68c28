// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// A long random session on the real window: a seeded sequence of the
// actions a person makes on the panel, with the view checked against what
// the panel shows after every one. HEXAGRAM_SEED picks another sequence, or
// replays the one a failure names.
#include "colordialogdriver.h"
#include "figurecheck.h"
#include "framecounter.h"
#include "mainwindow.h"
#include "screengrab.h"
#include "sliderdriver.h"
#include "wgl.h"
#include "wgui.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QPixmapCache>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSlider>
#include <QStringList>
#include <QTest>

#include <algorithm>
#include <array>
#include <climits>
#include <malloc.h>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

constexpr quint32 defaultSeed = 20240607;
// Each action draws a frame or a few, up to tens of milliseconds each at
// depth 7 on a software renderer, and a check of the picture now and then:
// these keep the test under a minute on a busy machine.
constexpr int sessionActions = 500;
// The memory check's windows: the lowest footprint of each is compared with
// the one before.
constexpr int measuredWindows = 9;
constexpr int windowActions = 100;
constexpr long heapRiseBound = 512L << 10;
constexpr long residentRiseBound = 4L << 20;

QString describe(const FigureParameters& p)
{
    return QStringLiteral("depth %1, %2, shading %3, colour %4")
        .arg(p.depth)
        .arg(p.fill ? "filled" : "outlined", p.shaded ? "on" : "off", p.base.name());
}

enum class Kind {
    ClickFill,
    ClickShading,
    SpaceFill,
    SpaceShading,
    SliderKey,
    Drag,
    AcceptColour,
    CancelColour
};

struct Action
{
    Kind kind = Kind::ClickFill;
    Qt::Key key = Qt::Key_unknown; // SliderKey
    int target = 1; // Drag: the value at whose handle position the drag ends
    int overshoot = 0; // Drag to 1 or 7: pixels on past that end
    QColor colour; // AcceptColour

    QString toString() const
    {
        switch (kind) {
        case Kind::ClickFill:
            return "click the fill box";
        case Kind::ClickShading:
            return "click the shading box";
        case Kind::SpaceFill:
            return "Space on the fill box";
        case Kind::SpaceShading:
            return "Space on the shading box";
        case Kind::SliderKey:
            return "slider key " + QKeySequence(key).toString();
        case Kind::Drag:
            return QStringLiteral("drag the slider to %1%2")
                .arg(target)
                .arg(overshoot ? " and on past the end" : "");
        case Kind::AcceptColour:
            return "choose colour " + colour.name();
        case Kind::CancelColour:
            return "cancel the colour dialog";
        }
        return {};
    }
};

struct Weighted
{
    Kind kind;
    int weight;
};

const std::array<Weighted, 8> kinds = {{
    {Kind::ClickFill, 6},
    {Kind::ClickShading, 6},
    {Kind::SpaceFill, 3},
    {Kind::SpaceShading, 3},
    {Kind::SliderKey, 12},
    {Kind::Drag, 5},
    {Kind::AcceptColour, 2},
    {Kind::CancelColour, 1},
}};
const std::array<Qt::Key, 10> keys = {Qt::Key_Up, Qt::Key_Down, Qt::Key_Up, Qt::Key_Down, Qt::Key_Up,
    Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End};
const std::array<Qt::Key, 4> downKeys = {Qt::Key_Down, Qt::Key_Down, Qt::Key_PageDown, Qt::Key_Home};

// What the process holds, measured with the style's pixmap cache emptied
// (it keeps up to 10 MB of button faces, a few for every colour chosen) and
// the allocator's free pages handed back.
struct Footprint
{
    long resident = LONG_MAX; // bytes, as /proc/self/statm counts them
    long heap = LONG_MAX; // bytes the allocator has handed out from its heap
};

Footprint footprint()
{
    QPixmapCache::clear();
    malloc_trim(0);
    Footprint now;
    QFile statm("/proc/self/statm");
    if (statm.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> fields = statm.readAll().split(' ');
        if (fields.size() > 1)
            now.resident = fields.at(1).toLong() * sysconf(_SC_PAGESIZE);
    }
    now.heap = long(mallinfo2().uordblks);
    return now;
}

// The middle one of an even count: the upper of the two in the middle.
long median(std::vector<long> values)
{
    const auto middle = values.begin() + std::ptrdiff_t(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

QString kib(long bytes)
{
    return QString::number(bytes / 1024) + " KiB";
}

} // namespace

class tst_Session : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void viewFollowsThePanelThroughALongSession();
    void memoryDoesNotGrowWithTheActions();

private:
    QString play(int actions);
    QString playMeasuring(int actions, Footprint* low);
    QString act(const Action& action);
    Action nextAction();
    Action anyAction();
    void perform(const Action& action);
    FigureParameters expectedAfter(const Action& action, const FigureParameters& before) const;
    int changesFor(const Action& action, const FigureParameters& before, const FigureParameters& after) const;
    FigureParameters panelShows() const;
    FigureParameters viewHas() const;
    QString pictureMismatch() const;

    quint32 seed = defaultSeed;
    QRandomGenerator random;
    int step = 0;
    QStringList recent;

    std::unique_ptr<MainWindow> window;
    wGL* view = nullptr;
    WGUI* panel = nullptr;
    FrameCounter* counter = nullptr;
    std::unique_ptr<FigureCheck> figure;
    int changes = 0; // sent by the panel during the current action
    int framesBefore = 0;
    bool drawnLate = false;
    QColor chosen = Qt::white; // the last colour the dialog gave; the view starts white
    bool buttonColoured = false;
    QColor dialogOpenedAt;
};

void tst_Session::initTestCase()
{
    const QString given = qEnvironmentVariable("HEXAGRAM_SEED");
    if (!given.isEmpty()) {
        bool ok = false;
        seed = given.toUInt(&ok);
        QVERIFY2(
            ok, qPrintable("HEXAGRAM_SEED must be a whole number from 0 to 4294967295, not '" + given + "'"));
    }
    random.seed(seed);
    qInfo("seed %u (HEXAGRAM_SEED=%u replays this session)", seed, seed);

    window = std::make_unique<MainWindow>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    view = window->view();
    panel = window->findChild<WGUI*>();
    QVERIFY(view && panel);

    counter = new FrameCounter(view);
    figure = std::make_unique<FigureCheck>(DriverColour::Target::Window);
    QVERIFY2(figure->setupError().isEmpty(), qPrintable(figure->setupError()));
    // The model works out each depth's picture once and keeps it: all of
    // them now, so that none counts as memory the session takes.
    const QImage blank(view->size() * view->devicePixelRatio(), QImage::Format_RGB32);
    for (int depth = 1; depth <= 7; ++depth)
        figure->faults(blank, {depth, true, false, Qt::white});
    // Connected after the window's own connections, so each runs once the
    // view's slot has returned: by then its frame must be drawn.
    const auto changed = [this] {
        ++changes;
        if (counter->frames - framesBefore != changes)
            drawnLate = true;
    };
    connect(panel, &WGUI::changeDepth, this, changed);
    connect(panel, &WGUI::changeFill, this, changed);
    connect(panel, &WGUI::changeColoredDepth, this, changed);
    connect(panel, &WGUI::changeColor, this, changed);
}

void tst_Session::cleanupTestCase()
{
    qInfo("%d actions, %d frames", step, counter ? counter->frames : 0);
    window.reset();
}

void tst_Session::viewFollowsThePanelThroughALongSession()
{
    const QString failure = play(sessionActions);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

// The count of actions must not matter: once warm, the lowest footprint is
// taken over each of nine windows of windowActions. Lows leave out what
// comes and goes (the driver's buffers for a deep frame, the window's
// buffers). A leak lifts every low above the one before by about the same
// amount. The driver's pools grow in steps instead: after a depth-7 frame
// it now and then keeps one frame's data, about 35 MiB of heap, and some
// other MiB or so, a few times a run, more often on a busy machine. A step
// lifts only the window it falls in, so the median of the eight rises is
// what is bounded: it stays under the bound while steps lift no more than
// three of them, and a leak lifts them all.
//
// Here, with no leak, a rise of the heap low between steps stays under
// 150 KiB (Qt itself keeps about half a KiB for every colour dialog). A
// leak of b bytes an action lifts every rise by 100 b, so the 512 KiB bound
// stops anything over 5 KiB an action: a leaked dialog, widget or image is
// far more. Smaller leaks are for LeakSanitizer to find. Blocks too large
// for the heap are mapped one by one, outside its count; the resident low
// counts them, with everything the driver and the X connection map, and
// jumps by 3 to 6 MiB now and then, a window-sized buffer or two. Its
// bound, 4 MiB, stops leaks over 40 KiB an action, such as a frame-sized
// buffer kept for every frame.
void tst_Session::memoryDoesNotGrowWithTheActions()
{
#ifdef __SANITIZE_ADDRESS__
    QSKIP("AddressSanitizer holds freed memory back; LeakSanitizer looks for leaks in this build");
#endif
    // Warm: every kind of action has run, and the driver has drawn the
    // deepest figure in each of the four modes, which sets the size of its
    // pools.
    QString failure = play(std::max(0, 300 - step));
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    Action deepest;
    deepest.kind = Kind::SliderKey;
    deepest.key = Qt::Key_End;
    failure = act(deepest);
    for (int i = 0; failure.isEmpty() && i < 4; ++i) {
        Action toggle;
        toggle.kind = i % 2 ? Kind::ClickShading : Kind::ClickFill;
        failure = act(toggle);
    }
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    failure = play(100);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));

    std::array<Footprint, measuredWindows> lows;
    for (Footprint& low : lows) {
        failure = playMeasuring(windowActions, &low);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }
    QStringList heaps;
    QStringList residents;
    std::vector<long> heapRises;
    std::vector<long> residentRises;
    for (std::size_t i = 0; i < lows.size(); ++i) {
        heaps << kib(lows.at(i).heap);
        residents << kib(lows.at(i).resident);
        if (i > 0) {
            heapRises.push_back(lows.at(i).heap - lows.at(i - 1).heap);
            residentRises.push_back(lows.at(i).resident - lows.at(i - 1).resident);
        }
    }
    const QString report = QStringLiteral("lowest heap %1; lowest resident %2 (seed %3)")
                               .arg(heaps.join(", "), residents.join(", "))
                               .arg(seed);
    qInfo("%s", qPrintable(report));
    QVERIFY2(median(heapRises) <= heapRiseBound, qPrintable("the heap grows: " + report));
    QVERIFY2(median(residentRises) <= residentRiseBound, qPrintable("the resident size grows: " + report));
}

QString tst_Session::play(int actions)
{
    for (int i = 0; i < actions; ++i)
        if (QString failure = act(nextAction()); !failure.isEmpty())
            return failure;
    return {};
}

// Plays the actions, taking the lowest footprint seen every ten of them.
QString tst_Session::playMeasuring(int actions, Footprint* low)
{
    for (int done = 0; done < actions; done += 10) {
        if (QString failure = play(10); !failure.isEmpty())
            return failure;
        const Footprint now = footprint();
        low->resident = std::min(low->resident, now.resident);
        low->heap = std::min(low->heap, now.heap);
    }
    return {};
}

// Performs one action and checks everything it may have changed.
QString tst_Session::act(const Action& action)
{
    const int now = step++;
    recent.append(QString::number(now) + ": " + action.toString());
    if (recent.size() > 8)
        recent.removeFirst();

    const FigureParameters before = panelShows();
    const FigureParameters expected = expectedAfter(action, before);
    changes = 0;
    framesBefore = counter->frames;
    drawnLate = false;
    perform(action);
    // A frame put off to the event loop would show up here.
    QCoreApplication::processEvents();

    const FigureParameters shown = panelShows();
    const FigureParameters drawn = viewHas();
    const int wantChanges = changesFor(action, before, expected);
    const int frames = counter->frames - framesBefore;
    const bool dialog = action.kind == Kind::AcceptColour || action.kind == Kind::CancelColour;
    QString problem;
    if (dialog && !dialogOpenedAt.isValid())
        problem = "no colour dialog opened";
    else if (dialog && dialogOpenedAt != QColor(Qt::white))
        problem = "the colour dialog opened at " + dialogOpenedAt.name() + ", not at white";
    else if (!(shown == expected))
        problem = "the panel shows " + describe(shown) + ", expected " + describe(expected);
    else if (!(drawn == shown))
        problem = "the view has " + describe(drawn) + " while the panel shows " + describe(shown);
    else if (changes != wantChanges)
        problem = QStringLiteral("the panel sent %1 changes, expected %2").arg(changes).arg(wantChanges);
    else if (frames != changes || drawnLate)
        problem = QStringLiteral("the view drew %1 frames for %2 changes%3")
                      .arg(frames)
                      .arg(changes)
                      .arg(drawnLate ? ", not each before its change returned" : "");
    else if (now % 10 == 0 || action.kind == Kind::AcceptColour) // 11 ms a check
        problem = pictureMismatch();

    if (problem.isEmpty())
        return {};
    return QStringLiteral("seed %1, step %2 (%3): %4\nthe last actions, HEXAGRAM_SEED=%1 replays them:\n  %5")
        .arg(seed)
        .arg(now)
        .arg(action.toString(), problem, recent.join("\n  "));
}

Action tst_Session::nextAction()
{
    const int depth = panel->slider1->value();
    Action action;
    // A depth-7 frame costs ten shallow ones. Actions that take the figure
    // to depth 6 or 7 come a quarter as often, and from there the next
    // action mostly takes it down again: every kind of action still meets
    // the deep figures, but their frames stay a small share of the time.
    if (depth >= 6 && random.bounded(4) != 0) {
        if (random.bounded(3) == 0) {
            action.kind = Kind::Drag;
            action.target = 1 + random.bounded(depth - 1);
        } else {
            action.kind = Kind::SliderKey;
            action.key = downKeys.at(random.bounded(int(downKeys.size())));
        }
        return action;
    }
    do
        action = anyAction();
    while (depth < 6 && expectedAfter(action, panelShows()).depth >= 6 && random.bounded(4) != 0);
    return action;
}

Action tst_Session::anyAction()
{
    int total = 0;
    for (const Weighted& w : kinds)
        total += w.weight;
    int pick = random.bounded(total);
    Action action;
    for (const Weighted& w : kinds) {
        if (pick < w.weight) {
            action.kind = w.kind;
            break;
        }
        pick -= w.weight;
    }

    switch (action.kind) {
    case Kind::SliderKey:
        action.key = keys.at(random.bounded(int(keys.size())));
        break;
    case Kind::Drag:
        action.target = 1 + random.bounded(7);
        if ((action.target == 1 || action.target == 7) && random.bounded(2) == 0)
            action.overshoot = 5 + random.bounded(40);
        break;
    case Kind::AcceptColour:
        // Now and then the colour the figure has already: nothing visible
        // changes, and still one frame is drawn.
        switch (random.bounded(8)) {
        case 0:
            action.colour = chosen;
            break;
        case 1:
            action.colour = Qt::white;
            break;
        case 2:
            action.colour = Qt::black;
            break;
        default:
            action.colour = QColor(random.bounded(256), random.bounded(256), random.bounded(256));
        }
        break;
    default:
        break;
    }
    return action;
}

void tst_Session::perform(const Action& action)
{
    const auto space = [](QCheckBox* box) {
        box->setFocus(Qt::TabFocusReason);
        QTest::keyClick(box, Qt::Key_Space);
    };
    switch (action.kind) {
    case Kind::ClickFill:
        QTest::mouseClick(panel->cbFill, Qt::LeftButton);
        break;
    case Kind::ClickShading:
        QTest::mouseClick(panel->cbChangeColor, Qt::LeftButton);
        break;
    case Kind::SpaceFill:
        space(panel->cbFill);
        break;
    case Kind::SpaceShading:
        space(panel->cbChangeColor);
        break;
    case Kind::SliderKey:
        panel->slider1->setFocus(Qt::TabFocusReason);
        QTest::keyClick(panel->slider1, action.key);
        break;
    case Kind::Drag: {
        QPoint to = handleCentre(panel->slider1, action.target);
        // The slider stands upright with its maximum at the top.
        to.ry() += action.target == 7 ? -action.overshoot : action.overshoot;
        dragHandle(panel->slider1, to);
        break;
    }
    case Kind::AcceptColour:
    case Kind::CancelColour:
        dialogOpenedAt = QColor();
        answerNextColorDialog(action.kind == Kind::AcceptColour ? action.colour : QColor(), &dialogOpenedAt);
        QTest::mouseClick(panel->pbColor, Qt::LeftButton);
        // The dialog's driver deletes itself later; let it go now, so it
        // does not pile up.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (action.kind == Kind::AcceptColour) {
            chosen = action.colour;
            buttonColoured = true;
        }
        break;
    }
}

FigureParameters tst_Session::expectedAfter(const Action& action, const FigureParameters& before) const
{
    FigureParameters after = before;
    switch (action.kind) {
    case Kind::ClickFill:
    case Kind::SpaceFill:
        after.fill = !before.fill;
        break;
    case Kind::ClickShading:
    case Kind::SpaceShading:
        after.shaded = !before.shaded;
        break;
    case Kind::SliderKey: {
        // The slider's steps: 1 a line, 10 a page.
        int depth = before.depth;
        switch (action.key) {
        case Qt::Key_Up:
            depth += 1;
            break;
        case Qt::Key_Down:
            depth -= 1;
            break;
        case Qt::Key_PageUp:
            depth += 10;
            break;
        case Qt::Key_PageDown:
            depth -= 10;
            break;
        case Qt::Key_Home:
            depth = 1;
            break;
        case Qt::Key_End:
            depth = 7;
            break;
        default:
            break;
        }
        after.depth = std::clamp(depth, 1, 7);
        break;
    }
    case Kind::Drag:
        after.depth = action.target;
        break;
    case Kind::AcceptColour:
        after.base = action.colour;
        break;
    case Kind::CancelColour:
        break;
    }
    return after;
}

// The panel sends a change for every value a drag passes, for a key that
// moves the slider, for every click of a box and for every colour chosen;
// a cancelled dialog sends nothing.
int tst_Session::changesFor(
    const Action& action, const FigureParameters& before, const FigureParameters& after) const
{
    switch (action.kind) {
    case Kind::SliderKey:
        return after.depth != before.depth ? 1 : 0;
    case Kind::Drag:
        return std::abs(after.depth - before.depth);
    case Kind::CancelColour:
        return 0;
    default:
        return 1;
    }
}

FigureParameters tst_Session::panelShows() const
{
    FigureParameters shown;
    shown.depth = panel->slider1->value();
    shown.fill = panel->cbFill->isChecked();
    shown.shaded = panel->cbChangeColor->isChecked();
    // The button has no colour of its own until one is chosen.
    shown.base = buttonColoured ? panel->pbColor->palette().color(QPalette::Button) : chosen;
    return shown;
}

FigureParameters tst_Session::viewHas() const
{
    return {view->depth(), view->filled(), view->depthShaded(), view->color()};
}

// The last frame, pixel by pixel, against the figure worked out from its
// geometry for what the panel shows.
QString tst_Session::pictureMismatch() const
{
    const FigureParameters p = panelShows();
    const QString faults = figure->faults(onScreen(view), p);
    return faults.isEmpty() ? QString() : "the picture for " + describe(p) + ": " + faults;
}

QTEST_MAIN(tst_Session)
#include "tst_session.moc"
