// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// savedriver.cpp: answers the dialogs of a save as a person would.
#include "savedriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <utility>

SaveDriver::SaveDriver(SaveAnswers answers, int windowRight)
    : answers(std::move(answers))
    , windowRight(windowRight)
{
    // Only Qt's own dialog can be worked from here, on any desktop.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    qApp->installEventFilter(this);
    connect(&poll, &QTimer::timeout, this, &SaveDriver::look);
    poll.start(10);
}

SaveDriver::~SaveDriver()
{
    qApp->removeEventFilter(this);
}

bool SaveDriver::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show) {
        if (auto* dialog = qobject_cast<QDialog*>(watched); dialog && dialog->isWindow())
            dialog->move(windowRight, 0);
    }
    return false;
}

void SaveDriver::look()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible() || modal == handled)
        return;
    handled = modal;
    // Answered from an event of its own: an answer may open the next
    // dialog in a loop of its own (the file dialog asks whether to
    // replace a file), and Qt fires no timer again while its last
    // timeout is still being handled.
    QMetaObject::invokeMethod(
        this,
        [this, dialog = QPointer<QWidget>(modal)] {
            if (dialog)
                answer(dialog);
        },
        Qt::QueuedConnection);
}

void SaveDriver::answer(QWidget* modal)
{
    // Each dialog of a save opens once; the file dialog is modal again
    // for a moment after its question is answered.
    if (auto* files = qobject_cast<QFileDialog*>(modal)) {
        if (!std::exchange(filesAnswered, true))
            answerFiles(files);
    } else if (auto* colours = qobject_cast<QColorDialog*>(modal)) {
        colourParent
            = colours->parentWidget() ? colours->parentWidget()->objectName() : QStringLiteral("none");
        colours->setCurrentColor(QColor::fromString(answers.background));
        colours->accept();
    } else if (modal->objectName() == QLatin1String("pictureOptionsDialog")) {
        // Modal again once its colour dialog closes.
        if (!std::exchange(optionsAnswered, true))
            answerOptions(static_cast<QDialog*>(modal));
    } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        answerBox(box);
    } else {
        unexpected << QString::fromLatin1(modal->metaObject()->className());
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
    }
}

void SaveDriver::answerFiles(QFileDialog* dialog)
{
    title = dialog->windowTitle();
    parent = dialog->parentWidget();
    openedIn = dialog->directory().absolutePath();
    filterShown = dialog->selectedNameFilter();
    filters = dialog->nameFilters();
    auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (answers.file.isEmpty() || !types || !name) {
        dialog->reject();
        return;
    }
    chooseFilter(types);
    // Set whole rather than typed, which would open the completer's
    // list over the field and take the Return.
    name->setFocus();
    name->setText(answers.file);
    QTest::keyClick(name, Qt::Key_Return);
}

// With the keys, as the combo box tells the dialog of a choice.
void SaveDriver::chooseFilter(QComboBox* types) const
{
    const int wanted = types->findText(answers.filter);
    if (answers.filter.isEmpty() || wanted < 0)
        return;
    while (types->currentIndex() != wanted)
        QTest::keyClick(types, types->currentIndex() < wanted ? Qt::Key_Down : Qt::Key_Up);
}

void SaveDriver::answerOptions(QDialog* dialog)
{
    optionsParent = dialog->parentWidget();
    optionsTitle = dialog->windowTitle();
    auto* width = dialog->findChild<QSpinBox*>(QStringLiteral("widthBox"));
    auto* height = dialog->findChild<QSpinBox*>(QStringLiteral("heightBox"));
    auto* background = dialog->findChild<QComboBox*>(QStringLiteral("backgroundBox"));
    auto* colour = dialog->findChild<QAbstractButton*>(QStringLiteral("backgroundColorButton"));
    auto* smooth = dialog->findChild<QCheckBox*>(QStringLiteral("smoothBox"));
    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    if (!width || !height || !background || !colour || !smooth || !buttons) {
        unexpected << QStringLiteral("an options dialog without its controls");
        dialog->reject();
        return;
    }
    sizeOffered = width->value();
    heightOffered = height->value();
    backgroundOffered = background->currentText();
    smoothOffered = smooth->isChecked();
    smoothEnabled = smooth->isEnabled();
    if (answers.size <= 0) {
        buttons->button(QDialogButtonBox::Cancel)->click();
        return;
    }
    typeInto(width, answers.size);
    typeInto(height, answers.height > 0 ? answers.height : answers.size);
    if (answers.background.startsWith(QLatin1Char('#'))) {
        // Its colour dialog runs in a loop of its own, answered above.
        QTest::mouseClick(colour, Qt::LeftButton);
    } else if (!answers.background.isEmpty()) {
        const int wanted = answers.background == QLatin1String("transparent") ? 1 : 0;
        background->setFocus();
        while (background->currentIndex() != wanted)
            QTest::keyClick(background, background->currentIndex() < wanted ? Qt::Key_Down : Qt::Key_Up);
    }
    if (smooth->isEnabled() && smooth->isChecked() != answers.smooth)
        QTest::mouseClick(smooth, Qt::LeftButton, {}, QPoint(4, smooth->height() / 2));
    QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
}

void SaveDriver::typeInto(QSpinBox* box, int value)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, QString::number(value));
}

void SaveDriver::answerBox(QMessageBox* box)
{
    if (qobject_cast<QFileDialog*>(box->parentWidget())) {
        ++replaceQuestions;
        box->button(QMessageBox::Yes)->click();
        return;
    }
    failures << box->text() + QLatin1Char('\n') + box->informativeText();
    box->reject();
}
