// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// messagetranslator.h: the export module's messages in the panel's language.
#pragma once

#include <QTranslator>

// Russian for every message the export module can give, and for the
// system's reasons inside them, so that a failed save or copy is told in one
// language whatever the locale. The export module writes them in English,
// as hexagram-render, which installs no translation, says them. A table in
// the program rather than a .qm file: the texts are few, and the program
// needs no file and no translation tools to build to have them.
class MessageTranslator : public QTranslator
{
    Q_OBJECT

public:
    using QTranslator::QTranslator;

    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
        int n = -1) const override;
    bool isEmpty() const override { return false; }
};
