// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// pictureoptionsdialog.cpp: asks how a saved picture is laid out.
#include "pictureoptionsdialog.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>

namespace {

// Qt 6.4's title bar on Wayland, drawn by the program where the compositor
// draws none (weston, mutter), centres the title on the whole width in a
// 14-pixel font and cuts it at the three buttons on its right, which take
// about 80 pixels: a dialog narrower than its title with that room on both
// sides shows it cut. Can go once the compositors draw the title bar
// themselves (xdg-decoration), or Qt's title bar makes room for its title;
// tst_wayland shows it.
constexpr int titleFontPixels = 14;
constexpr int titleBarButtons = 90;

// The least width at which the title bar shows `title` whole.
int titleBarWidth(const QFont& font, const QString& title)
{
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return 0;
    QFont titleFont = font;
    titleFont.setPixelSize(titleFontPixels);
    return QFontMetrics(titleFont).horizontalAdvance(title) + 2 * titleBarButtons;
}

QSpinBox* makeSideBox(const QString& name, int value, QWidget* parent)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setRange(PictureOptions::minSide, PictureOptions::maxSide);
    box->setValue(value);
    box->setSuffix(PictureOptionsDialog::tr(" пикс."));
    return box;
}

} // namespace

PictureOptionsDialog::PictureOptionsDialog(const PictureOptions& options, bool smoothApplies, QWidget* parent)
    : QDialog(parent)
    , smoothApplies(smoothApplies)
{
    setObjectName(QStringLiteral("pictureOptionsDialog"));
    setWindowTitle(tr("Параметры изображения"));
    widthBox = makeSideBox(QStringLiteral("widthBox"), options.width, this);
    heightBox = makeSideBox(QStringLiteral("heightBox"), options.height, this);

    backgroundBox = new QComboBox(this);
    backgroundBox->setObjectName(QStringLiteral("backgroundBox"));
    backgroundBox->addItems({tr("Чёрный"), tr("Прозрачный"), tr("Цвет")});
    colourButton = new QPushButton(tr("Выбрать цвет…"), this);
    colourButton->setObjectName(QStringLiteral("backgroundColorButton"));
    if (options.transparent()) {
        backgroundBox->setCurrentIndex(Transparent);
    } else if (options.background != QColor(Qt::black)) {
        colour = options.background;
        backgroundBox->setCurrentIndex(Colour);
    }
    showColour();
    connect(colourButton, &QPushButton::clicked, this, &PictureOptionsDialog::pickColour);
    auto* background = new QHBoxLayout;
    background->addWidget(backgroundBox, 1);
    background->addWidget(colourButton);

    smoothBox = new QCheckBox(tr("Сглаженные края (только PNG)"), this);
    smoothBox->setObjectName(QStringLiteral("smoothBox"));
    smoothBox->setChecked(options.smooth);
    smoothBox->setEnabled(smoothApplies);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* form = new QFormLayout(this);
    form->addRow(tr("Ширина:"), widthBox);
    form->addRow(tr("Высота:"), heightBox);
    form->addRow(tr("Фон:"), background);
    form->addRow(smoothBox);
    form->addRow(buttons);
    setMinimumWidth(std::max(minimumSizeHint().width(), titleBarWidth(font(), windowTitle())));
}

PictureOptions PictureOptionsDialog::options() const
{
    PictureOptions options;
    options.width = widthBox->value();
    options.height = heightBox->value();
    switch (backgroundBox->currentIndex()) {
    case Transparent:
        options.background = Qt::transparent;
        break;
    case Colour:
        options.background = colour;
        break;
    default:
        options.background = Qt::black;
    }
    options.smooth = smoothApplies && smoothBox->isChecked();
    return options;
}

// Over this dialog, which stays open beneath it.
void PictureOptionsDialog::pickColour()
{
    QColorDialog dialog(colour, this);
    dialog.setObjectName(QStringLiteral("backgroundColorDialog"));
    dialog.setWindowTitle(tr("Цвет фона"));
    if (dialog.exec() != QDialog::Accepted || !dialog.selectedColor().isValid())
        return;
    // Opaque: the alpha the dialog may offer is not the picture's.
    colour = dialog.selectedColor().toRgb();
    colour.setAlpha(255);
    backgroundBox->setCurrentIndex(Colour);
    showColour();
}

// The third choice names its colour, and the button shows it.
void PictureOptionsDialog::showColour()
{
    backgroundBox->setItemText(Colour, tr("Цвет %1").arg(colour.name(QColor::HexRgb)));
    QPixmap swatch(16, 16);
    swatch.fill(colour);
    colourButton->setIcon(QIcon(swatch));
}
