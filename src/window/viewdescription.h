// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// viewdescription.h: what assistive technology says about the fractal view.
#pragma once

#include <QObject>

class QWidget;
class wGL;

// Names the widget that shows the view a picture ("Гексаграмма") for screen
// readers, and keeps its accessible description saying what is drawn: the
// depth, outlined or filled, the shading and the base colour. Owned by that
// widget; refresh() after every change of the view.
class ViewDescription : public QObject
{
    Q_OBJECT

public:
    // `viewWidget` is the widget the window shows the view in, which may be
    // the view itself or a container holding it.
    ViewDescription(QWidget* viewWidget, const wGL* view);

public slots:
    void refresh();

private:
    QString text() const;

    QWidget* widget = nullptr;
    const wGL* view = nullptr;
};
