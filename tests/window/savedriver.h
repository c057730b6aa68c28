// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// savedriver.h: answers the dialogs of a save, in Qt's own file dialog,
// from the event loop they run in, as a person would, and notes what each
// showed.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <utility>

class QComboBox;
class QDialog;
class QEvent;
class QFileDialog;
class QMessageBox;
class QSpinBox;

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
    explicit SaveDriver(SaveAnswers answers, int windowRight = 1000);
    ~SaveDriver() override;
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
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void look();
    void answer(QWidget* modal);
    void answerFiles(QFileDialog* dialog);
    void chooseFilter(QComboBox* types) const;
    void answerOptions(QDialog* dialog);
    static void typeInto(QSpinBox* box, int value);
    void answerBox(QMessageBox* box);

    SaveAnswers answers;
    int windowRight = 1000;
    QTimer poll;
    QPointer<QWidget> handled;
    bool filesAnswered = false;
    bool optionsAnswered = false;
};
