// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// picturecopier.cpp: puts the figure on screen on the clipboard.
#include "picturecopier.h"

#include "exportpicture.h"
#include "pictureformat.h"
#include "picturemimedata.h"
#include "wgl.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMessageBox>

PictureCopier::PictureCopier(QWidget* window, const wGL* view)
    : QObject(window)
    , window(window)
    , view(view)
{ }

void PictureCopier::copy()
{
    const FigureParameters figure = view->parameters();
    QString problem;
    // Drawn on the CPU: the window's view draws no frame for it.
    const QByteArray png
        = pictureData(figure, PictureOptions::square(qRound(view->width() * view->devicePixelRatio())),
            *formatNamed("png"), &problem);
    const QByteArray svg = png.isEmpty()
        ? QByteArray()
        : pictureData(figure, PictureOptions::square(view->width()), *formatNamed("svg"), &problem);
    if (svg.isEmpty()) {
        QMessageBox::warning(
            window, tr("Копировать изображение"), tr("Изображение не скопировано: %1").arg(problem));
        return;
    }
    QGuiApplication::clipboard()->setMimeData(new PictureMimeData(png, svg));
}
