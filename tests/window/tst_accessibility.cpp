// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// Tests of what assistive technology finds in the window: each control and
// the view named in the accessible tree a screen reader walks, the view's
// description following every change, and the panel worked from the
// keyboard alone.
#include "colordialogdriver.h"
#include "mainwindow.h"
#include "version.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <memory>

namespace {

// What the view says of the first picture at another depth, and of the
// first picture with one other thing changed.
QString atDepth(int depth)
{
    return QStringLiteral(
        "Глубина рекурсии %1: контуры треугольников, один цвет для всех уровней, основной цвет #ffffff")
        .arg(depth);
}
const QString startDescription = atDepth(1);
const QString filledDescription = QStringLiteral(
    "Глубина рекурсии 1: закрашенные треугольники, один цвет для всех уровней, основной цвет #ffffff");
const QString shadedDescription = QStringLiteral(
    "Глубина рекурсии 1: контуры треугольников, цвет зависит от глубины, основной цвет #ffffff");
const QColor red(0xc0, 0x20, 0x20);
const QString redDescription = QStringLiteral(
    "Глубина рекурсии 1: контуры треугольников, один цвет для всех уровней, основной цвет #c02020");

// All that a screen reader can read out below `node`, one text a line.
QString readOut(QAccessibleInterface* node)
{
    QString text = node->text(QAccessible::Name);
    for (int i = 0; i < node->childCount(); ++i) {
        if (QAccessibleInterface* child = node->child(i))
            text += QLatin1Char('\n') + readOut(child);
    }
    return text;
}

// The interface of `object` as a screen reader reaches it: down the tree
// from the window, child by child.
QAccessibleInterface* findInTree(QAccessibleInterface* node, const QObject* object)
{
    if (!node)
        return nullptr;
    if (node->object() == object)
        return node;
    for (int i = 0; i < node->childCount(); ++i) {
        if (QAccessibleInterface* found = findInTree(node->child(i), object))
            return found;
    }
    return nullptr;
}

} // namespace

class tst_Accessibility : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void everyPartIsNamedInTheTree_data();
    void everyPartIsNamedInTheTree();
    void tabWalksThePanelTopToBottom();
    void keysWorkTheControlsAndTheViewIsRedescribed_data();
    void keysWorkTheControlsAndTheViewIsRedescribed();
    void assistiveActionsWorkTheControls_data();
    void assistiveActionsWorkTheControls();
    void theViewMenuAndItsItemsAreNamed_data();
    void theViewMenuAndItsItemsAreNamed();
    void theAboutBoxIsRead();

private:
    QWidget* part(const QString& name) const { return window->findChild<QWidget*>(name); }
    QString focused() const
    {
        return window->focusWidget() ? window->focusWidget()->objectName() : QString();
    }

    std::unique_ptr<MainWindow> window;
};

void tst_Accessibility::init()
{
    window = std::make_unique<MainWindow>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
}

void tst_Accessibility::cleanup()
{
    window.reset();
}

void tst_Accessibility::everyPartIsNamedInTheTree_data()
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");

    QTest::newRow("fill box") << "cbFill" << QAccessible::CheckBox << "Закрашивать"
                              << "";
    QTest::newRow("shading box") << "cbChangeColor" << QAccessible::CheckBox << "Цвет зависит от глубины"
                                 << "";
    QTest::newRow("colour button, which shows no text") << "pbColor" << QAccessible::Button << "Цвет фигуры"
                                                        << "Открывает выбор основного цвета";
    QTest::newRow("slider, named by its label") << "slider1" << QAccessible::Slider << "Глубина рекурсии:"
                                                << "";
    QTest::newRow("view, a picture described")
        << "view" << QAccessible::Graphic << "Гексаграмма" << startDescription;
}

void tst_Accessibility::everyPartIsNamedInTheTree()
{
    QFETCH(QString, object);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, name);
    QFETCH(QString, description);

    QWidget* widget = part(object);
    QVERIFY(widget);
    QAccessibleInterface* node = findInTree(QAccessible::queryAccessibleInterface(window.get()), widget);
    QVERIFY2(node, "not reached from the window's accessible tree");
    QCOMPARE(node->role(), role);
    QCOMPARE(node->text(QAccessible::Name), name);
    QCOMPARE(node->text(QAccessible::Description), description);
}

// The view takes no focus: Tab goes round the panel's controls alone, from
// the top down, and Shift+Tab back up.
void tst_Accessibility::tabWalksThePanelTopToBottom()
{
    QCOMPARE(focused(), QStringLiteral("cbFill"));
    QStringList forward;
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(window->focusWidget(), Qt::Key_Tab);
        forward << focused();
    }
    QCOMPARE(forward, QStringList({"cbChangeColor", "pbColor", "slider1", "cbFill"}));

    QTest::keyClick(window->focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(focused(), QStringLiteral("slider1"));
}

void tst_Accessibility::keysWorkTheControlsAndTheViewIsRedescribed_data()
{
    QTest::addColumn<int>("tabs"); // from the first control
    QTest::addColumn<int>("key");
    QTest::addColumn<QColor>("pick"); // in the colour dialog the key opens
    QTest::addColumn<QString>("description");

    QTest::newRow("Space on the fill box") << 0 << int(Qt::Key_Space) << QColor() << filledDescription;
    QTest::newRow("Space on the shading box") << 1 << int(Qt::Key_Space) << QColor() << shadedDescription;
    QTest::newRow("Space on the colour button, a colour chosen")
        << 2 << int(Qt::Key_Space) << red << redDescription;
    QTest::newRow("Up on the slider") << 3 << int(Qt::Key_Up) << QColor() << atDepth(2);
    QTest::newRow("End on the slider") << 3 << int(Qt::Key_End) << QColor() << atDepth(7);
}

// The description is made after the view took the change.
void tst_Accessibility::keysWorkTheControlsAndTheViewIsRedescribed()
{
    QFETCH(int, tabs);
    QFETCH(int, key);
    QFETCH(QColor, pick);
    QFETCH(QString, description);

    for (int i = 0; i < tabs; ++i)
        QTest::keyClick(window->focusWidget(), Qt::Key_Tab);
    if (pick.isValid())
        answerNextColorDialog(pick);
    QTest::keyClick(window->focusWidget(), Qt::Key(key));

    QAccessibleInterface* view = QAccessible::queryAccessibleInterface(part(QStringLiteral("view")));
    QVERIFY(view);
    QCOMPARE(view->text(QAccessible::Description), description);
}

void tst_Accessibility::assistiveActionsWorkTheControls_data()
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("action"); // empty: set the value to 4
    QTest::addColumn<QString>("description");

    QTest::newRow("Toggle on the fill box")
        << "cbFill" << QAccessibleActionInterface::toggleAction() << filledDescription;
    QTest::newRow("Toggle on the shading box")
        << "cbChangeColor" << QAccessibleActionInterface::toggleAction() << shadedDescription;
    QTest::newRow("Press on the colour button, a colour chosen")
        << "pbColor" << QAccessibleActionInterface::pressAction() << redDescription;
    QTest::newRow("the slider's value set") << "slider1" << QString() << atDepth(4);
}

// What a screen reader or voice control does through the accessible
// interfaces, without a key or a click: the figure follows the control.
void tst_Accessibility::assistiveActionsWorkTheControls()
{
    QFETCH(QString, object);
    QFETCH(QString, action);
    QFETCH(QString, description);

    QAccessibleInterface* control = QAccessible::queryAccessibleInterface(part(object));
    QVERIFY(control);
    if (action.isEmpty()) {
        QVERIFY(control->valueInterface());
        control->valueInterface()->setCurrentValue(4);
    } else {
        QVERIFY(control->actionInterface());
        QVERIFY(control->actionInterface()->actionNames().contains(action));
        if (object == QLatin1String("pbColor"))
            answerNextColorDialog(red);
        control->actionInterface()->doAction(action);
    }

    QAccessibleInterface* view = QAccessible::queryAccessibleInterface(part(QStringLiteral("view")));
    QVERIFY(view);
    QTRY_COMPARE(view->text(QAccessible::Description), description);
}

void tst_Accessibility::theViewMenuAndItsItemsAreNamed_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shortcut"); // empty: none to hear
    QTest::newRow("save") << "Сохранить изображение…"
                          << "Ctrl+S";
    QTest::newRow("copy") << "Копировать изображение"
                          << "Ctrl+C";
    QTest::newRow("About") << "О программе"
                           << "F1";
    QTest::newRow("About Qt") << "О Qt"
                              << "";
    QTest::newRow("quit") << "Выход"
                          << "Ctrl+Q";
}

// The open menu, as a screen reader reads it: a named menu, each item named
// without its mnemonic's mark and telling its shortcut.
void tst_Accessibility::theViewMenuAndItsItemsAreNamed()
{
    QFETCH(QString, name);
    QFETCH(QString, shortcut);

    auto* menu = window->findChild<QMenu*>(QStringLiteral("viewMenu"));
    QVERIFY(menu);
    menu->popup(window->mapToGlobal(QPoint(100, 100)));
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    // Qt leaves popups out of the application's children: a screen reader
    // hears of a menu from the events it sends as the menu opens.
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(menu);
    QVERIFY(node);
    QCOMPARE(node->role(), QAccessible::PopupMenu);
    QCOMPARE(node->text(QAccessible::Name), QStringLiteral("Изображение"));

    QStringList heard;
    for (int i = 0; i < node->childCount(); ++i) {
        QAccessibleInterface* child = node->child(i);
        if (child && child->role() == QAccessible::MenuItem && child->text(QAccessible::Name) == name)
            heard << child->text(QAccessible::Accelerator);
    }
    menu->close();
    QCOMPARE(heard.size(), 1);
    if (!shortcut.isEmpty())
        QCOMPARE(heard.first(), shortcut);
}

// F1 opens the About box; all of it is text a screen reader reads out.
void tst_Accessibility::theAboutBoxIsRead()
{
    QTest::keyClick(window->focusWidget(), Qt::Key_F1);
    QWidget* box = nullptr;
    QTRY_VERIFY((box = QApplication::activeModalWidget()) && box->isVisible());
    QAccessibleInterface* node = findInTree(QAccessible::queryAccessibleInterface(qApp), box);
    QVERIFY2(node, "the About box is not reached from the application");
    QCOMPARE(node->text(QAccessible::Name), QStringLiteral("О программе"));
    const QString heard = readOut(node);
    box->close();
    for (const QString& part : {QStringLiteral("Гексаграмма " HEXAGRAM_VERSION), QStringLiteral("фрактал"),
             QStringLiteral("MIT"), QStringLiteral("© 2026 the hexagram authors")})
        QVERIFY2(heard.contains(part), qPrintable(QStringLiteral("no '%1' in:\n%2").arg(part, heard)));
}

QTEST_MAIN(tst_Accessibility)
#include "tst_accessibility.moc"
