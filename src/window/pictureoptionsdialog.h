// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// pictureoptionsdialog.h: asks how a saved picture is laid out: its width
// and height, its background, and smooth edges for a PNG.
#pragma once

#include "pictureoptions.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QPushButton;
class QSpinBox;

// Modal over the window that owns it. The background is black, transparent
// or a colour, picked in the toolkit's colour dialog over this one; smooth
// edges apply to a PNG only, and are greyed out for the other formats.
class PictureOptionsDialog : public QDialog
{
    Q_OBJECT

public:
    // Offers `options` as they stand; `smoothApplies` where the picture is
    // a PNG.
    PictureOptionsDialog(const PictureOptions& options, bool smoothApplies, QWidget* parent);

    // What the dialog shows now: smooth only where it applies.
    PictureOptions options() const;

private:
    enum Background { Black, Transparent, Colour };

    void pickColour();
    void showColour();

    QSpinBox* widthBox = nullptr;
    QSpinBox* heightBox = nullptr;
    QComboBox* backgroundBox = nullptr;
    QPushButton* colourButton = nullptr;
    QCheckBox* smoothBox = nullptr;
    // The colour of the third choice, kept while another is chosen.
    QColor colour = Qt::white;
    bool smoothApplies = true;
};
