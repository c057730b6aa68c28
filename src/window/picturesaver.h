// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// picturesaver.h: saves the figure on screen to a file the user picks.
#pragma once

#include "pictureoptions.h"

#include <QObject>
#include <QString>

struct PictureFormat;
class QWidget;
class wGL;

// Asks for a file in the toolkit's file dialog (PNG, SVG or PDF), then for
// the picture's width, height, background and smoothness, and writes the
// figure as the view shows it through the export module: the very file
// hexagram-render writes for the same figure and options. The folder, the
// format and the options chosen last are kept for the rest of the run, and
// for it only. A failure shows one
// message box with the reason and leaves an existing file as it was.
// Owned by the window.
class PictureSaver : public QObject
{
    Q_OBJECT

public:
    PictureSaver(QWidget* window, const wGL* view);

public slots:
    void save();

private:
    // The file the user chose and its format; an empty name when cancelled.
    QString askForFile(const PictureFormat** format);
    bool askForOptions(const PictureFormat& format);
    void write(const QString& path, const PictureFormat& format);

    QWidget* window = nullptr;
    const wGL* view = nullptr;
    QString folder;
    QString formatName;
    PictureOptions options;
};
