// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// gui.h: the control panel's form: five controls laid out in a column.
#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;
class QVBoxLayout;

// The form only builds and labels the controls; each control reaches a
// handler slot whose default body just warns. The panel derives from it and
// gives the handlers their behaviour.
class FMain : public QWidget
{
    Q_OBJECT

public:
    explicit FMain(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags fl = {});

    QCheckBox* cbFill = nullptr;
    QCheckBox* cbChangeColor = nullptr;
    QPushButton* pbColor = nullptr;
    QLabel* textLabel1 = nullptr;
    QSlider* slider1 = nullptr;

public slots:
    virtual void slider1_valueChanged(int);
    virtual void pbColor_clicked();
    virtual void cbFill_clicked();
    virtual void cbChangeColor_clicked();

protected:
    void changeEvent(QEvent* event) override;

    QVBoxLayout* FMainLayout = nullptr;
    QVBoxLayout* layout3 = nullptr;

protected slots:
    virtual void languageChange();

private:
    template <typename Control> Control* addControl(const char* name);
};
