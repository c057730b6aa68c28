// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

#include "savedriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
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
    } else if (auto* size = qobject_cast<QInputDialog*>(modal)) {
        answerSize(size);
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

void SaveDriver::answerSize(QInputDialog* dialog)
{
    sizeOffered = dialog->intValue();
    auto* box = dialog->findChild<QSpinBox*>();
    if (answers.size <= 0 || !box) {
        dialog->reject();
        return;
    }
    box->selectAll();
    QTest::keyClicks(box, QString::number(answers.size));
    QTest::keyClick(box, Qt::Key_Return);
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
