// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// translations.cpp: Qt's own dialogs and the export module's messages in
// the panel's language.
#include "translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

bool installToolkitTranslation(QCoreApplication& app)
{
    // The panel speaks Russian whatever the user's locale, so its dialogs do
    // too: the file is named, not looked up by locale.
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    translator->setParent(&app);
    return QCoreApplication::installTranslator(translator.release());
}

bool loadMessageTranslation(QTranslator& translator)
{
    // Where qt_add_translations puts the compiled file among the program's
    // resources.
    return translator.load(QStringLiteral(":/i18n/hexagram_ru.qm"));
}

void installMessageTranslation(QCoreApplication& app)
{
    auto* translator = new QTranslator(&app);
    if (loadMessageTranslation(*translator))
        QCoreApplication::installTranslator(translator);
}
