// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// Tests of the control panel: real input on its controls turns into its
// four change signals.
#include "colordialogdriver.h"
#include "dialogwatcher.h"
#include "sliderdriver.h"
#include "translations.h"
#include "wgui.h"

#include <QCheckBox>
#include <QLibraryInfo>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QTranslator>

#include <memory>

namespace {

// Gives the sent depths as ints in the order they were emitted, so that one comparison with an
// expected list checks values, order and count together.
QList<int> depthsSent(const QSignalSpy& changeDepth)
{
    QList<int> depths;
    for (const QList<QVariant>& args : changeDepth)
        depths << args.at(0).value<unsigned char>();
    return depths;
}

// Mean colour of the button's inner area, as the style painted it.
QColor buttonFace(QPushButton* button)
{
    const QImage image = button->grab().toImage();
    // Six pixels off each side leave the frame out of the mean: an 80 by 24 button at ratio 1
    // keeps columns 6 to 73 and rows 6 to 17, 816 pixels.
    const QRect inner = QRect(QPoint(0, 0), image.size() / image.devicePixelRatio()).adjusted(6, 6, -6, -6);
    long r = 0, g = 0, b = 0, n = 0;
    // QRect's bottom() and right() are the last row and column inside it, hence <= in both loops.
    for (int y = inner.top(); y <= inner.bottom(); ++y)
        for (int x = inner.left(); x <= inner.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            r += qRed(p), g += qGreen(p), b += qBlue(p), ++n;
        }
    // A button too small to have an inner area gives an invalid colour,
    // which fails every check made on it.
    if (n == 0)
        return QColor();
    return QColor(int(r / n), int(g / n), int(b / n));
}

// Compares channel by channel, limits included, and ignores alpha. With a tolerance of 60, one
// channel 61 apart is enough to make two colours not near.
bool near(QColor a, QColor b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

} // namespace

// Qt Test runs init() and cleanup() around each data row as well as each plain test, so every row
// starts from a newly built panel and no depth, tick or colour carries over.
class tst_Panel : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void dragEmitsEveryValueItPasses();
    void keysStepTheDepth_data();
    void keysStepTheDepth();
    void checkBoxesEmitTheirNewState_data();
    void checkBoxesEmitTheirNewState();
    void chosenColourReachesTheSignalAndTheButton_data();
    void chosenColourReachesTheSignalAndTheButton();
    void cancelChangesNothing();
    void dialogAlwaysOpensAtWhite();
    void theColourDialogSpeaksThePanelsLanguage();

private:
    std::unique_ptr<WGUI> panel;
};

void tst_Panel::init()
{
    panel = std::make_unique<WGUI>();
    panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(panel.get()));
}

void tst_Panel::cleanup()
{
    // Destroyed here rather than by the next assignment in init(), which would build the new panel
    // while the old one still lived.
    panel.reset();
}

void tst_Panel::dragEmitsEveryValueItPasses()
{
    QSignalSpy depth(panel.get(), &WGUI::changeDepth);
    QSlider* slider = panel->slider1;
    dragHandleTo(slider, 7);
    QCOMPARE(depthsSent(depth), QList<int>({2, 3, 4, 5, 6, 7}));

    // The second drag starts at 7, where the first one ended. The value a drag starts from is not
    // sent, so the list begins at 6.
    depth.clear();
    dragHandleTo(slider, 1);
    QCOMPARE(depthsSent(depth), QList<int>({6, 5, 4, 3, 2, 1}));
}

void tst_Panel::keysStepTheDepth_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QList<int>>("depths");
    QTest::newRow("Up, Up, Down") << QList<int> {Qt::Key_Up, Qt::Key_Up, Qt::Key_Down}
                                  << QList<int> {2, 3, 2};
    QTest::newRow("End, Home") << QList<int> {Qt::Key_End, Qt::Key_Home} << QList<int> {7, 1};
    // One page step crosses the whole range, from 1 to 7 and back, with no depth sent in between.
    QTest::newRow("Page Up, Page Down") << QList<int> {Qt::Key_PageUp, Qt::Key_PageDown} << QList<int> {7, 1};
    QTest::newRow("Down at 1 sends nothing") << QList<int> {Qt::Key_Down} << QList<int> {};
}

void tst_Panel::keysStepTheDepth()
{
    QFETCH(QList<int>, keys);
    QFETCH(QList<int>, depths);

    QSignalSpy depth(panel.get(), &WGUI::changeDepth);
    for (int key : keys)
        QTest::keyClick(panel->slider1, Qt::Key(key));
    QCOMPARE(depthsSent(depth), depths);
}

void tst_Panel::checkBoxesEmitTheirNewState_data()
{
    QTest::addColumn<bool>("fill"); // which box: fill, or colour by depth
    QTest::addColumn<bool>("keyboard");
    QTest::newRow("fill, mouse") << true << false;
    QTest::newRow("fill, Space") << true << true;
    QTest::newRow("colour by depth, mouse") << false << false;
    QTest::newRow("colour by depth, Space") << false << true;
}

void tst_Panel::checkBoxesEmitTheirNewState()
{
    QFETCH(bool, fill);
    QFETCH(bool, keyboard);

    QCheckBox* box = fill ? panel->cbFill : panel->cbChangeColor;
    QSignalSpy mine(panel.get(), fill ? &WGUI::changeFill : &WGUI::changeColoredDepth);
    // Watches the other box's signal, so that crossed connections fail the test. Both signals need
    // the same signature, or the conditional expression would not compile.
    QSignalSpy other(panel.get(), fill ? &WGUI::changeColoredDepth : &WGUI::changeFill);

    // Two rounds, because the box starts unticked: the first must send true and the second false.
    for (int i = 0; i < 2; ++i) {
        if (keyboard) {
            box->setFocus();
            QTest::keyClick(box, Qt::Key_Space);
        } else {
            QTest::mouseClick(box, Qt::LeftButton);
        }
    }
    // The count comes first: a failed QCOMPARE leaves the function, so at(1) is never asked of a
    // list too short for it.
    QCOMPARE(mine.count(), 2);
    QCOMPARE(mine.at(0).at(0).toBool(), true);
    QCOMPARE(mine.at(1).at(0).toBool(), false);
    QCOMPARE(other.count(), 0);
}

void tst_Panel::chosenColourReachesTheSignalAndTheButton_data()
{
    QTest::addColumn<QColor>("pick");
    QTest::newRow("red") << QColor(200, 30, 40);
    QTest::newRow("green") << QColor(20, 160, 60);
    QTest::newRow("blue") << QColor(40, 60, 220);
}

// The style shades the button's face from its palette colour (Fusion, the
// default here, lightens and softens it), so the face is checked for the
// chosen hue and for standing out from an untouched button.
void tst_Panel::chosenColourReachesTheSignalAndTheButton()
{
    QFETCH(QColor, pick);

    QSignalSpy color(panel.get(), &WGUI::changeColor);
    const QColor untouched = buttonFace(panel->pbColor);
    // The answer has to be arranged before the click, as the checks follow the click directly and
    // expect the dialog to be over by then.
    answerNextColorDialog(pick);
    QTest::mouseClick(panel->pbColor, Qt::LeftButton);

    QCOMPARE(color.count(), 1);
    QCOMPARE(color.at(0).at(0).value<QColor>(), pick);

    const QColor face = buttonFace(panel->pbColor);
    const int hueOff = std::abs(face.hue() - pick.hue());
    // Hue is a circle, so the shorter way round counts. The red pick has hue 356; a face of hue 2
    // is 354 off one way but only 6 the other, and passes.
    QVERIFY2(std::min(hueOff, 360 - hueOff) <= 10, qPrintable(face.name()));
    // A grey face has hue -1, which for the red pick would come out as 3 off and pass the check
    // above. The saturation is what rules it out.
    QVERIFY2(face.saturation() > 80, qPrintable(face.name()));
    QVERIFY2(!near(face, untouched, 60), qPrintable(face.name()));
}

void tst_Panel::cancelChangesNothing()
{
    // A colour is chosen first, so that there is something for the cancelled dialog to lose. The
    // spy is made only afterwards and does not count this choice.
    const QColor pick(20, 160, 60);
    answerNextColorDialog(pick);
    QTest::mouseClick(panel->pbColor, Qt::LeftButton);
    const QImage before = panel->pbColor->grab().toImage();

    QSignalSpy color(panel.get(), &WGUI::changeColor);
    answerNextColorDialog(QColor());
    QTest::mouseClick(panel->pbColor, Qt::LeftButton);

    QCOMPARE(color.count(), 0);
    QCOMPARE(panel->pbColor->palette().color(QPalette::Button), pick);
    // The palette holds the exact colour, while the picture shows that the button also looks as it
    // did before.
    QCOMPARE(panel->pbColor->grab().toImage(), before);
}

void tst_Panel::dialogAlwaysOpensAtWhite()
{
    QSignalSpy color(panel.get(), &WGUI::changeColor);
    // The second round is the telling one: the dialog must open at white although the first colour
    // has already been chosen.
    for (const QColor& pick : {QColor(10, 20, 250), QColor(250, 250, 0)}) {
        // Declared inside the loop, so a round that records no opening colour compares an invalid
        // one and fails, instead of passing on the last round's white.
        QColor openedAt;
        answerNextColorDialog(pick, &openedAt);
        QTest::mouseClick(panel->pbColor, Qt::LeftButton);
        QCOMPARE(openedAt, QColor(Qt::white));
    }
    QCOMPARE(color.count(), 2);
}

// With Qt's Russian translation installed, as the program installs it, the
// dialog's title and buttons are in the panel's language.
void tst_Panel::theColourDialogSpeaksThePanelsLanguage()
{
    // Never installed itself: it only supplies the expected texts, and still does after the
    // installed translators are removed.
    QTranslator russian;
    if (!russian.load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QSKIP("Qt's Russian translation is not installed (qt6-translations-l10n)");
    QVERIFY(installToolkitTranslation(*qApp));
    // Title and buttons are read from Qt's own widgets, which a native dialog would not have. The
    // attribute stays set, but this is the last test to run.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);

    QString title;
    QStringList buttons;
    DialogWatcher watcher([&](QDialog* dialog) {
        title = dialog->windowTitle();
        const QList<QPushButton*> all = dialog->findChildren<QPushButton*>();
        for (const QPushButton* button : all)
            buttons << button->text();
    });
    QTest::mouseClick(panel->pbColor, Qt::LeftButton);
    QTRY_VERIFY(watcher.seen());
    // Removed before the comparisons, since a failing one returns at once and would leave the
    // translation installed.
    const QList<QTranslator*> installed = qApp->findChildren<QTranslator*>();
    for (QTranslator* translator : installed)
        QCoreApplication::removeTranslator(translator);

    QCOMPARE(title, russian.translate("QColorDialog", "Select Color"));
    QVERIFY(title != QLatin1String("Select Color"));
    const QStringList texts = {russian.translate("QPlatformTheme", "Cancel"),
        russian.translate("QColorDialog", "&Add to Custom Colors"),
        russian.translate("QColorDialog", "&Pick Screen Color")};
    // A text missing from the catalogue comes back empty and could match a button without a label,
    // so empty ones are refused first.
    for (const QString& text : texts)
        QVERIFY2(!text.isEmpty() && buttons.contains(text), qPrintable(buttons.join(", ")));
}

QTEST_MAIN(tst_Panel)
#include "tst_panel.moc"
