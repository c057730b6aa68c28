// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// translations.h: Qt's own dialogs and the export module's messages in the
// panel's language.
#pragma once

class QCoreApplication;

// Installs Qt's own Russian translation (qtbase_ru.qm, from Qt's
// translations folder) in `app`, so that the colour dialog, the file dialog
// and the message boxes speak the panel's language. Where the file is
// missing nothing is installed and Qt's English texts stay, without a word.
// Says whether it installed the translation.
bool installToolkitTranslation(QCoreApplication& app);

// Installs the Russian of the export module's messages and of the system's
// reasons in them (see MessageTranslator) in `app`, so that a failed save or
// copy is told in the panel's language, whole.
void installMessageTranslation(QCoreApplication& app);
