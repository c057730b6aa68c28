// wgui.cpp: the control panel.
#include "wgui.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QPushButton>

WGUI::WGUI(QWidget* parent, const char* name)
    : FMain(parent, name)
{ }

void WGUI::slider1_valueChanged(int val)
{
    emit changeDepth(static_cast<unsigned char>(val));
}

void WGUI::cbFill_clicked()
{
    emit changeFill(cbFill->isChecked());
}

void WGUI::cbChangeColor_clicked()
{
    emit changeColoredDepth(cbChangeColor->isChecked());
}

void WGUI::pbColor_clicked()
{
    // Always opens at white, whatever colour the figure has now.
    const QColor color = QColorDialog::getColor(Qt::white, nullptr);
    // Cancelled: keep the figure and the button as they are.
    if (!color.isValid())
        return;

    QPalette palette = pbColor->palette();
    palette.setColor(QPalette::Button, color);
    pbColor->setPalette(palette);
    emit changeColor(color);
}
