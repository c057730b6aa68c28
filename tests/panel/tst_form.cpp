// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// Tests of the control panel's form on its own: layout, texts, slider
// settings and the default handlers' warnings.
#include "gui.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTranslator>

namespace {

// Answers every text of one context with a marked copy.
class MarkingTranslator : public QTranslator
{
public:
    // Keeps the pointer without copying, so the context string must outlive the translator; the
    // test passes a literal.
    explicit MarkingTranslator(const char* context)
        : context(context)
    { }
    // No translation file is loaded, and installTranslator() returns false for a translator that
    // calls itself empty.
    bool isEmpty() const override { return false; }
    QString translate(const char* ctx, const char* source, const char*, int) const override
    {
        // The null string for other contexts means "not found", so Qt goes on to other translators
        // and finally the source text.
        return qstrcmp(ctx, context) == 0 ? QStringLiteral("[%1]").arg(QString::fromUtf8(source)) : QString();
    }

private:
    const char* context;
};

} // namespace

// Each test function builds its own FMain, so no control state carries over between tests or data
// rows.
class tst_Form : public QObject
{
    Q_OBJECT

private slots:
    void objectName_data();
    void objectName();
    void sizeIsAtLeastTheFloorAndTheHint_data();
    void sizeIsAtLeastTheFloorAndTheHint();
    void controlsStandInOrderTopToBottom();
    void texts();
    void textsGoThroughTheFormsTranslationContext();
    void sliderStaysWithinOneToSeven_data();
    void sliderStaysWithinOneToSeven();
    void defaultHandlersWarn_data();
    void defaultHandlersWarn();
};

void tst_Form::objectName_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no name") << QByteArray() << "FMain";
    QTest::newRow("a name") << QByteArray("panel") << "panel";
}

void tst_Form::objectName()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, expected);
    // constData() of a null array points to an empty string, not to null, so the row without a
    // name needs its own branch to pass a null pointer.
    FMain form(nullptr, name.isNull() ? nullptr : name.constData());
    QCOMPARE(form.objectName(), expected);
}

// A large font makes the controls' minimum size larger than the floor.
void tst_Form::sizeIsAtLeastTheFloorAndTheHint_data()
{
    QTest::addColumn<int>("pointSize");
    // Zero stands for leaving the application font as it is.
    QTest::newRow("default font") << 0;
    QTest::newRow("large font") << 40;
}

void tst_Form::sizeIsAtLeastTheFloorAndTheHint()
{
    QFETCH(int, pointSize);
    const QFont original = QApplication::font();
    if (pointSize > 0) {
        QFont large = original;
        large.setPointSize(pointSize);
        QApplication::setFont(large);
    }
    FMain form;
    const QSize hint = form.minimumSizeHint();
    // Restored before the checks, because a failing QVERIFY returns at once and would leave the
    // large font to later tests. The form and its hint were already made under the large font.
    QApplication::setFont(original);

    QVERIFY(form.width() >= 198 && form.height() >= 430);
    QVERIFY2(form.width() >= hint.width() && form.height() >= hint.height(),
        qPrintable(QString("%1x%2 < hint %3x%4")
                       .arg(form.width())
                       .arg(form.height())
                       .arg(hint.width())
                       .arg(hint.height())));
    // Proves the large font really pushes the hint past the floor's width; otherwise this row
    // would test nothing new.
    if (pointSize > 0)
        QVERIFY(hint.width() > 198);
}

void tst_Form::controlsStandInOrderTopToBottom()
{
    FMain form;
    form.show();
    // The layout must have placed the controls before their geometry is read.
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    const QList<QWidget*> column
        = {form.cbFill, form.cbChangeColor, form.pbColor, form.textLabel1, form.slider1};
    for (qsizetype i = 1; i < column.size(); ++i) {
        const QRect above = column[i - 1]->geometry(), below = column[i]->geometry();
        // QRect::bottom() is the last row inside the rectangle, hence the - 1. A control on rows
        // 11 to 30 with the next at 42 leaves 42 - 30 - 1 = 11 free rows.
        QCOMPARE(below.top() - above.bottom() - 1, 11);
        QCOMPARE(below.left(), 11);
    }
    QCOMPARE(form.cbFill->y(), 11);
    QCOMPARE(form.layout()->contentsMargins(), QMargins(11, 11, 11, 11));
    // The layout's own spacing is a separate value from the 11-pixel gaps measured above.
    QCOMPARE(form.layout()->spacing(), 6);
    QVERIFY(!form.cbFill->isChecked());
    QVERIFY(!form.cbChangeColor->isChecked());
    // A tick at each of the seven depths, on the slider's right.
    QCOMPARE(form.slider1->tickPosition(), QSlider::TicksBelow);
    QCOMPARE(form.slider1->tickInterval(), 1);
}

void tst_Form::texts()
{
    FMain form;
    QCOMPARE(form.cbFill->text(), QString::fromUtf8("Закрашивать"));
    QCOMPARE(form.cbChangeColor->text(), QString::fromUtf8("Цвет зависит от глубины"));
    QCOMPARE(form.pbColor->text(), QString());
    QCOMPARE(form.textLabel1->text(), QString::fromUtf8("Глубина рекурсии:"));
    QCOMPARE(form.windowTitle(), QString("Form1"));
    // The casts give the braced list a single element type, which the loop needs to deduce it from
    // check boxes and a push button.
    for (QAbstractButton* button : {static_cast<QAbstractButton*>(form.cbFill),
             static_cast<QAbstractButton*>(form.cbChangeColor), static_cast<QAbstractButton*>(form.pbColor)})
        QVERIFY(button->shortcut().isEmpty());
}

void tst_Form::textsGoThroughTheFormsTranslationContext()
{
    MarkingTranslator translator("FMain");
    // Installed before the form is built, so that its first texts already come back marked.
    QVERIFY(QCoreApplication::installTranslator(&translator));
    FMain form;
    QCOMPARE(form.cbFill->text(), QString::fromUtf8("[Закрашивать]"));
    QCOMPARE(form.textLabel1->text(), QString::fromUtf8("[Глубина рекурсии:]"));
    QCOMPARE(form.windowTitle(), QString("[Form1]"));
    // The empty button text is not looked up.
    QCOMPARE(form.pbColor->text(), QString());

    // Removing the translator relabels the form that is already built.
    QCoreApplication::removeTranslator(&translator);
    // Qt posts the language change to top-level widgets, so the new text appears only once events
    // are processed; the macro polls for it.
    QTRY_COMPARE(form.cbChangeColor->text(), QString::fromUtf8("Цвет зависит от глубины"));
}

void tst_Form::sliderStaysWithinOneToSeven_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("presses");
    QTest::addColumn<int>("expected");
    QTest::newRow("Down from 1") << int(Qt::Key_Down) << 3 << 1;
    // Going from 1 to 7 takes six steps, so the remaining presses must have no effect.
    QTest::newRow("Up past 7") << int(Qt::Key_Up) << 10 << 7;
    QTest::newRow("Page Up") << int(Qt::Key_PageUp) << 1 << 7;
    QTest::newRow("End") << int(Qt::Key_End) << 1 << 7;
    QTest::newRow("Page Down") << int(Qt::Key_PageDown) << 1 << 1;
}

void tst_Form::sliderStaysWithinOneToSeven()
{
    QFETCH(int, key);
    QFETCH(int, presses);
    QFETCH(int, expected);

    FMain form;
    QSlider* slider = form.slider1;
    // Keeps value changes from reaching the form's default handler, which would print a warning;
    // the value itself still changes.
    slider->blockSignals(true);
    for (int i = 0; i < presses; ++i)
        QTest::keyClick(slider, Qt::Key(key));
    QCOMPARE(slider->value(), expected);
    // Programmatic values are clamped as well: 0 becomes 1 and 100 becomes 7, which pins both ends
    // of the range.
    slider->setValue(0);
    QCOMPARE(slider->value(), 1);
    slider->setValue(100);
    QCOMPARE(slider->value(), 7);
}

void tst_Form::defaultHandlersWarn_data()
{
    // Holds the control's object name, by which findChild() looks it up.
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("warning");
    QTest::newRow("slider") << "slider1"
                            << "FMain::slider1_valueChanged(int): Not implemented yet";
    QTest::newRow("colour button") << "pbColor"
                                   << "FMain::pbColor_clicked(): Not implemented yet";
    QTest::newRow("fill") << "cbFill"
                          << "FMain::cbFill_clicked(): Not implemented yet";
    QTest::newRow("colour by depth") << "cbChangeColor"
                                     << "FMain::cbChangeColor_clicked(): Not implemented yet";
}

void tst_Form::defaultHandlersWarn()
{
    QFETCH(QString, control);
    QFETCH(QString, warning);

    FMain form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Set after the form is shown, so only warnings from here on count. Any warning other than the
    // one expected below fails the test.
    QTest::failOnWarning(QRegularExpression(".*"));
    // Must come before the input that triggers the handler. It lets one such message through, and
    // the test fails if that message never arrives.
    QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));

    auto* widget = form.findChild<QWidget*>(control);
    QVERIFY(widget);
    // The slider warns on a change of value, so it gets a key press that moves it up; the buttons
    // warn on a click.
    if (auto* slider = qobject_cast<QSlider*>(widget))
        QTest::keyClick(slider, Qt::Key_Up);
    else
        QTest::mouseClick(widget, Qt::LeftButton);
}

// Supplies main() with the QApplication that the widgets need.
QTEST_MAIN(tst_Form)
#include "tst_form.moc"
