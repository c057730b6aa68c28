// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// viewcontainer.h: a view placed in a window as the program places its own.
#pragma once

#include "subsurfaceshow.h"

#include <QGuiApplication>
#include <QWidget>

// A window laid out like the program's: the view, made here, in its
// container at the left, 800 x 800. The window owns both.
template <typename View> View* embed(QWidget* window)
{
    auto* view = new View;
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        new SubsurfaceShow(view);
    QWidget* container = QWidget::createWindowContainer(view, window);
    container->setFixedSize(800, 800);
    return view;
}
