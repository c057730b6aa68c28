// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// sliderdriver.h: moves a slider's handle with the mouse, the way a person
// drags it.
#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

// Centre of the slider's handle when it stands at `value`, in the slider's
// coordinates.
inline QPoint handleCentre(QSlider* slider, int value)
{
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = slider->orientation();
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = value;
    option.sliderValue = value;
    option.upsideDown = slider->orientation() == Qt::Vertical ? !slider->invertedAppearance()
                                                              : slider->invertedAppearance();
    option.tickPosition = slider->tickPosition();
    option.tickInterval = slider->tickInterval();
    option.subControls = QStyle::SC_SliderHandle;
    return slider->style()
        ->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider)
        .center();
}

inline QPoint handleCentre(QSlider* slider)
{
    return handleCentre(slider, slider->sliderPosition());
}

// Presses the handle and moves it pixel by pixel to `to`, then releases it.
inline void dragHandle(QSlider* slider, QPoint to)
{
    QPoint at = handleCentre(slider);
    QTest::mousePress(slider, Qt::LeftButton, {}, at);
    const int step = to.y() > at.y() ? 1 : -1;
    while (at.y() != to.y()) {
        at.ry() += step;
        QMouseEvent move(QEvent::MouseMove, at, slider->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(slider, &move);
    }
    QTest::mouseRelease(slider, Qt::LeftButton, {}, at);
}

// Drags the handle from where it stands to where `value` puts it.
inline void dragHandleTo(QSlider* slider, int value)
{
    dragHandle(slider, handleCentre(slider, value));
}
