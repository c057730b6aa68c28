// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// translations.h: Qt's own dialogs and the export module's messages in the
// panel's language.
#pragma once

class QCoreApplication;
class QTranslator;

// Installs Qt's own Russian translation (qtbase_ru.qm, from Qt's
// translations folder) in `app`, so that the colour dialog, the file dialog
// and the message boxes speak the panel's language. Where the file is
// missing nothing is installed and Qt's English texts stay, without a word.
// Says whether it installed the translation.
bool installToolkitTranslation(QCoreApplication& app);

// Loads into `translator` the Russian of every message the export module
// can give and of the system's reasons in them (hexagram_ru.ts, built into
// the program). The module writes them in English, as hexagram-render, which
// installs no translation, says them. Says whether it loaded.
bool loadMessageTranslation(QTranslator& translator);

// Installs that translation in `app`, so that a failed save or copy is told
// in the panel's language, whole, whatever the locale.
void installMessageTranslation(QCoreApplication& app);
