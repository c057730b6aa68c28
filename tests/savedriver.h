// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// savedriver.h: answers the dialogs of a save, in Qt's own file dialog,
// from the event loop they run in, as a person would, and notes what each
// showed.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <utility>

// What to answer. An empty file cancels the file dialog, a size of 0 the
// picture's options.
struct SaveAnswers
{
    explicit SaveAnswers(QString filter = {}, QString file = {}, int size = 0, int height = 0,
        QString background = {}, bool smooth = false)
        : filter(std::move(filter))
        , file(std::move(file))
        , size(size)
        , height(height)
        , background(std::move(background))
        , smooth(smooth)
    { }

    QString filter; // the file type to choose, as listed: "SVG (*.svg)"; empty: leave it
    QString file; // typed into the name field: a whole path, or a name in the folder shown
    int size = 0; // the width, and the height unless that is given
    int height = 0;
    // "black" or "transparent" chosen in the list, "#rrggbb" picked in the
    // colour dialog; empty: leave it.
    QString background;
    bool smooth = false; // ticked where it can be
};

class SaveDriver : public QObject
{
public:
    // Dialogs open beside the window that ends at `windowRight`, so that
    // none leaves a part of the view to be drawn again as it closes.
    explicit SaveDriver(SaveAnswers answers, int windowRight = 1000)
        : answers(std::move(answers))
        , windowRight(windowRight)
    {
        // Only Qt's own dialog can be worked from here, on any desktop.
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
        qApp->installEventFilter(this);
        connect(&poll, &QTimer::timeout, this, &SaveDriver::look);
        poll.start(10);
    }
    ~SaveDriver() override { qApp->removeEventFilter(this); }
    SaveDriver(const SaveDriver&) = delete;
    SaveDriver& operator=(const SaveDriver&) = delete;

    // What the file dialog showed as it opened.
    QString title;
    const QWidget* parent = nullptr;
    QString openedIn;
    QString filterShown;
    QStringList filters;
    // What the options dialog offered; a width of 0 where none opened.
    int sizeOffered = 0;
    int heightOffered = 0;
    QString backgroundOffered;
    bool smoothOffered = false;
    bool smoothEnabled = false;
    const QWidget* optionsParent = nullptr;
    QString optionsTitle;
    // The object name of the background's colour dialog's parent; empty
    // where none opened.
    QString colourParent;
    // The overwrite questions answered yes.
    int replaceQuestions = 0;
    // Each failure shown: its text and its reason.
    QStringList failures;
    // Any other dialog, by its class.
    QStringList unexpected;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto* dialog = qobject_cast<QDialog*>(watched); dialog && dialog->isWindow())
                dialog->move(windowRight, 0);
        }
        return false;
    }

private:
    void look()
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

    void answer(QWidget* modal)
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

    void answerFiles(QFileDialog* dialog)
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
    void chooseFilter(QComboBox* types) const
    {
        const int wanted = types->findText(answers.filter);
        if (answers.filter.isEmpty() || wanted < 0)
            return;
        while (types->currentIndex() != wanted)
            QTest::keyClick(types, types->currentIndex() < wanted ? Qt::Key_Down : Qt::Key_Up);
    }

    void answerOptions(QDialog* dialog)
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

    static void typeInto(QSpinBox* box, int value)
    {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, QString::number(value));
    }

    void answerBox(QMessageBox* box)
    {
        if (qobject_cast<QFileDialog*>(box->parentWidget())) {
            ++replaceQuestions;
            box->button(QMessageBox::Yes)->click();
            return;
        }
        failures << box->text() + QLatin1Char('\n') + box->informativeText();
        box->reject();
    }

    SaveAnswers answers;
    int windowRight = 1000;
    QTimer poll;
    QPointer<QWidget> handled;
    bool filesAnswered = false;
    bool optionsAnswered = false;
};
