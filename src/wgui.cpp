// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// wgui.cpp: the control panel.
#include "wgui.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QPushButton>

WGUI::WGUI(QWidget* parent, const char* name)
    : FMain(parent, name)
{
    followToggles(cbFill, &WGUI::fillSent, &WGUI::changeFill);
    followToggles(cbChangeColor, &WGUI::coloredDepthSent, &WGUI::changeColoredDepth);
}

// Assistive technology's Toggle action checks a box without clicking it, and
// the figure must follow the box all the same. The clicked handlers stay the
// road of a click or Space, which the panel's users and tests expect to draw
// before the event returns; but a click toggles the box before it reports
// clicked, so toggled alone cannot tell a click from a Toggle action. A
// toggle is therefore looked at once the event loop turns, and sent only if
// no click has sent that state by then: a click still draws once, and a box
// set back to the state it sent draws nothing.
void WGUI::followToggles(QAbstractButton* box, bool WGUI::*sent, void (WGUI::*change)(bool))
{
    connect(box, &QAbstractButton::toggled, this, [this, box, sent, change] {
        QMetaObject::invokeMethod(
            this,
            [this, box, sent, change] {
                if (box->isChecked() == this->*sent)
                    return;
                this->*sent = box->isChecked();
                emit(this->*change)(this->*sent);
            },
            Qt::QueuedConnection);
    });
}

void WGUI::slider1_valueChanged(int val)
{
    emit changeDepth(static_cast<unsigned char>(val));
}

void WGUI::cbFill_clicked()
{
    fillSent = cbFill->isChecked();
    emit changeFill(fillSent);
}

void WGUI::cbChangeColor_clicked()
{
    coloredDepthSent = cbChangeColor->isChecked();
    emit changeColoredDepth(coloredDepthSent);
}

void WGUI::pbColor_clicked()
{
    // Always opens at white, whatever colour the figure has now. The window
    // is its parent, so that window systems keep it above the window.
    const QColor color = QColorDialog::getColor(Qt::white, window());
    // Cancelled: keep the figure and the button as they are.
    if (!color.isValid())
        return;

    QPalette palette = pbColor->palette();
    palette.setColor(QPalette::Button, color);
    pbColor->setPalette(palette);
    emit changeColor(color);
}
