// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// aboutbox.h: the program's About box.
#pragma once

#include <QMessageBox>

// Says the program's name and version, what it draws, its licence and
// copyright. Modal, over `window`, which owns it; it deletes itself when
// closed.
class AboutBox : public QMessageBox
{
    Q_OBJECT

public:
    explicit AboutBox(QWidget* window);

    // The version the program was built as.
    static QString version();
};
