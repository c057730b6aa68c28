// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// wgui.h: the control panel: turns the form's controls into change signals.
#pragma once

#include "gui.h"

#include <QColor>

class QAbstractButton;

class WGUI : public FMain
{
    Q_OBJECT

public:
    explicit WGUI(QWidget* parent = nullptr, const char* name = nullptr);

public slots:
    void slider1_valueChanged(int val) override;
    void cbFill_clicked() override;
    void cbChangeColor_clicked() override;
    void pbColor_clicked() override;

signals:
    void changeDepth(unsigned char depth);
    void changeFill(bool fill);
    void changeColor(QColor color);
    void changeColoredDepth(bool colored);

private:
    void followToggles(QAbstractButton* box, bool WGUI::*sent, void (WGUI::*change)(bool));

    // The state each box last sent.
    bool fillSent = false;
    bool coloredDepthSent = false;
};
