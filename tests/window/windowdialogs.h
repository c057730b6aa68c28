// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// windowdialogs.h: every dialog the program's window can open, and how to
// open it, for the tests that check that each belongs to the window (on
// X11, tst_dialogs; on Wayland, tst_wayland through its probe). A new
// dialog joins this table, and the probe learns to open it by its name.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

struct WindowDialog
{
    // The probe's step that opens it, as the probe prints it.
    QString name;
    // On X11: xdotool commands, each run once the dialog the one before it
    // opened is shown; "then" parts two runs of xdotool (whose "type" takes
    // every word after it). The last command opens this dialog. "$FOLDER"
    // is an empty folder of the test's own, and the word "unlink" has the
    // test remove it, so that the save that follows cannot be written.
    QList<QStringList> presses;
    // Its title, or for a dialog of Qt's own its source text, translated in
    // `qtContext` where Qt's translation is installed.
    QString title;
    const char* qtContext = nullptr;
    // Set as HEXAGRAM_FAILING_CALL in the program's environment, with
    // failingcalls.cpp preloaded: "deflate" makes every picture fail to
    // compress.
    QString failingCall;
    // Made over the dialog opened just before it, which is its parent,
    // rather than over the window.
    bool overTheOneBefore = false;
};

inline const QList<WindowDialog>& windowDialogs()
{
    static const QString saveTitle = QStringLiteral("Сохранить изображение");
    static const QStringList save {"key", "ctrl+s"};
    static const QStringList name {
        "key", "ctrl+a", "then", "type", "$FOLDER/star.png", "then", "key", "Return"};
    static const QList<WindowDialog> dialogs {
        {QStringLiteral("about"), {{"key", "F1"}}, QStringLiteral("О программе"), nullptr, {}},
        {QStringLiteral("about Qt"), {{"key", "Menu", "q"}}, QStringLiteral("О Qt"), nullptr, {}},
        {QStringLiteral("colour"), {{"key", "Tab", "Tab", "space"}}, QStringLiteral("Select Color"),
            "QColorDialog", {}},
        {QStringLiteral("save"), {save}, saveTitle, nullptr, {}},
        {QStringLiteral("picture options"), {save, name}, QStringLiteral("Параметры изображения"), nullptr,
            {}},
        {QStringLiteral("save failed"), {save, name, {"unlink", "then", "key", "Return"}}, saveTitle, nullptr,
            {}},
        {QStringLiteral("copy failed"), {{"key", "ctrl+c"}}, QStringLiteral("Копировать изображение"),
            nullptr, QStringLiteral("deflate")},
        // From the options dialog's colour button, the fourth in its order.
        {QStringLiteral("background colour"), {save, name, {"key", "Tab", "Tab", "Tab", "space"}},
            QStringLiteral("Цвет фона"), nullptr, {}, true},
    };
    return dialogs;
}
