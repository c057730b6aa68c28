// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// viewdescription.cpp: what assistive technology says about the fractal view.
#include "viewdescription.h"

#include "wgl.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

namespace {

// A plain widget reads as a "filler" to screen readers, which skip it; the
// view is a picture. Only the widget that a ViewDescription belongs to gets
// this role.
QAccessibleInterface* pictureRole(const QString& /*className*/, QObject* object)
{
    if (!object->isWidgetType()
        || !object->findChild<ViewDescription*>(QString(), Qt::FindDirectChildrenOnly))
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Graphic);
}

} // namespace

ViewDescription::ViewDescription(QWidget* viewWidget, const wGL* view)
    : QObject(viewWidget)
    , widget(viewWidget)
    , view(view)
{
    // Installing the same factory again is a no-op.
    QAccessible::installFactory(&pictureRole);
    widget->setAccessibleName(tr("Гексаграмма"));
    refresh();
}

QString ViewDescription::text() const
{
    return tr("Глубина рекурсии %1: %2, %3, основной цвет %4")
        .arg(view->depth())
        .arg(view->filled() ? tr("закрашенные треугольники") : tr("контуры треугольников"),
            view->depthShaded() ? tr("цвет зависит от глубины") : tr("один цвет для всех уровней"),
            view->color().name());
}

// Setting the description tells assistive technology that it changed.
void ViewDescription::refresh()
{
    widget->setAccessibleDescription(text());
}
