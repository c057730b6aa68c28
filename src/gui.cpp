// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// gui.cpp: the control panel's form.
#include "gui.h"

#include "figureparameters.h"

#include <QCheckBox>
#include <QEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

FMain::FMain(QWidget* parent, const char* name, Qt::WindowFlags fl)
    : QWidget(parent, fl)
{
    setObjectName(name ? QString::fromUtf8(name) : QStringLiteral("FMain"));

    FMainLayout = new QVBoxLayout(this);
    FMainLayout->setContentsMargins(11, 11, 11, 11);
    FMainLayout->setSpacing(6);
    FMainLayout->setObjectName("FMainLayout");

    layout3 = new QVBoxLayout;
    layout3->setContentsMargins(0, 0, 0, 0);
    layout3->setSpacing(11);
    layout3->setObjectName("layout3");

    cbFill = addControl<QCheckBox>("cbFill");
    cbChangeColor = addControl<QCheckBox>("cbChangeColor");
    pbColor = addControl<QPushButton>("pbColor");
    textLabel1 = addControl<QLabel>("textLabel1");

    slider1 = new QSlider(this);
    slider1->setObjectName("slider1");
    slider1->setMinimum(FigureParameters::minDepth);
    slider1->setMaximum(FigureParameters::maxDepth);
    slider1->setTracking(true);
    slider1->setOrientation(Qt::Vertical);
    slider1->setTickPosition(QSlider::TicksBelow);
    slider1->setTickInterval(1);
    layout3->addWidget(slider1);
    // Screen readers name the slider by its label.
    textLabel1->setBuddy(slider1);

    // The layout takes ownership of layout3 here.
    FMainLayout->addLayout(layout3);

    // This class's own texts: a derived class is not built yet, so its
    // override could not run here anyway.
    FMain::languageChange();
    resize(QSize(198, 430).expandedTo(minimumSizeHint()));

    connect(slider1, &QSlider::valueChanged, this, &FMain::slider1_valueChanged);
    connect(pbColor, &QPushButton::clicked, this, &FMain::pbColor_clicked);
    connect(cbFill, &QCheckBox::clicked, this, &FMain::cbFill_clicked);
    connect(cbChangeColor, &QCheckBox::clicked, this, &FMain::cbChangeColor_clicked);
}

template <typename Control> Control* FMain::addControl(const char* name)
{
    auto* control = new Control(this);
    control->setObjectName(name);
    layout3->addWidget(control);
    return control;
}

void FMain::languageChange()
{
    setWindowTitle(tr("Form1"));
    cbFill->setText(tr("Закрашивать"));
    cbFill->setShortcut(QKeySequence());
    cbChangeColor->setText(tr("Цвет зависит от глубины"));
    cbChangeColor->setShortcut(QKeySequence());
    pbColor->setText(QString());
    pbColor->setShortcut(QKeySequence());
    textLabel1->setText(tr("Глубина рекурсии:"));
    // The button shows the colour, not a text; a screen reader says this.
    pbColor->setAccessibleName(tr("Цвет фигуры"));
    pbColor->setAccessibleDescription(tr("Открывает выбор основного цвета"));
}

// A translator installed while the program runs relabels the form at once.
void FMain::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        languageChange();
    QWidget::changeEvent(event);
}

void FMain::slider1_valueChanged(int)
{
    qWarning("FMain::slider1_valueChanged(int): Not implemented yet");
}

void FMain::pbColor_clicked()
{
    qWarning("FMain::pbColor_clicked(): Not implemented yet");
}

void FMain::cbFill_clicked()
{
    qWarning("FMain::cbFill_clicked(): Not implemented yet");
}

void FMain::cbChangeColor_clicked()
{
    qWarning("FMain::cbChangeColor_clicked(): Not implemented yet");
}
