// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// aboutbox.cpp: the program's About box.
#include "aboutbox.h"

#include "version.h"

AboutBox::AboutBox(QWidget* window)
    : QMessageBox(window)
{
    setObjectName(QStringLiteral("aboutBox"));
    setAttribute(Qt::WA_DeleteOnClose);
    // As the program's other dialogs are: a window-modal one loses the
    // keyboard to a click on the window under several window managers.
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(tr("О программе"));
    setIcon(QMessageBox::Information);
    setTextFormat(Qt::RichText);
    setText(tr("<h3>Гексаграмма %1</h3>"
               "<p>Рисует рекурсивный фрактал из шестиконечных звёзд средствами OpenGL.</p>"
               "<p>Свободная программа под лицензией MIT.</p>"
               "<p>© 2026 the hexagram authors</p>")
                .arg(version()));
    setStandardButtons(QMessageBox::Close);
}

QString AboutBox::version()
{
    // HEXAGRAM_VERSION must expand to a quoted string literal, or this does not compile.
    return QStringLiteral(HEXAGRAM_VERSION);
}
