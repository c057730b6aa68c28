// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// svgrecordreader.h: the record of an SVG hexagram wrote, read back.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The description in the record of a SVG that hexagram wrote, from `head`,
// the file's beginning; or nothing, and `why` not, in a few words. Reads
// only hexagram's own record.
std::optional<QString> svgRecord(const QByteArray& head, QString* why);
