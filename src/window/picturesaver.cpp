// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// picturesaver.cpp: saves the figure on screen to a file the user picks.
#include "picturesaver.h"

#include "exportpicture.h"
#include "picturefile.h"
#include "pictureformat.h"
#include "pictureoptionsdialog.h"
#include "wgl.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>

namespace {

// "PNG (*.png)", as the file dialog lists a format.
QString filterOf(const PictureFormat& format)
{
    QStringList patterns;
    for (const QString& extension : format.extensions)
        patterns << QStringLiteral("*.") + extension;
    return QStringLiteral("%1 (%2)").arg(format.title, patterns.join(QLatin1Char(' ')));
}

const PictureFormat* formatOfFilter(const QString& filter)
{
    for (const PictureFormat& format : pictureFormats()) {
        if (filterOf(format) == filter)
            return &format;
    }
    return nullptr;
}

// The wait cursor over every window of the program, for as long as it lives.
class BusyCursor
{
public:
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

} // namespace

PictureSaver::PictureSaver(QWidget* window, const wGL* view)
    : QObject(window)
    , window(window)
    , view(view)
    , folder(QDir::homePath())
    , formatName(pictureFormats().front().name)
{ }

void PictureSaver::save()
{
    const PictureFormat* format = nullptr;
    const QString path = askForFile(&format);
    if (path.isEmpty() || !askForOptions(*format))
        return;
    write(path, *format);
}

// The format comes from the name's extension where it names one, else from
// the filter chosen, whose extension the dialog then adds to a bare name.
QString PictureSaver::askForFile(const PictureFormat** format)
{
    QFileDialog dialog(window, tr("Сохранить изображение"));
    dialog.setObjectName(QStringLiteral("saveDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    QStringList filters;
    for (const PictureFormat& each : pictureFormats())
        filters << filterOf(each);
    dialog.setNameFilters(filters);
    const PictureFormat& last = *formatNamed(formatName);
    dialog.selectNameFilter(filterOf(last));
    dialog.setDefaultSuffix(last.extensions.constFirst());
    connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
        if (const PictureFormat* chosen = formatOfFilter(filter))
            dialog.setDefaultSuffix(chosen->extensions.constFirst());
    });
    dialog.setDirectory(folder);
    dialog.selectFile(tr("гексаграмма") + QLatin1Char('.') + last.extensions.constFirst());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};

    QString path = dialog.selectedFiles().constFirst();
    folder = QFileInfo(path).absolutePath();
    *format = formatOfExtension(QFileInfo(path).suffix());
    if (!*format)
        *format = formatOfFilter(dialog.selectedNameFilter());
    if (!*format)
        *format = &last;
    formatName = (*format)->name;
    return path;
}

bool PictureSaver::askForOptions(const PictureFormat& format)
{
    PictureOptionsDialog dialog(options, format.choosesEdges, window);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // A smoothness greyed out is kept for the next PNG.
    const bool smooth = options.smooth;
    options = dialog.options();
    if (!format.choosesEdges)
        options.smooth = smooth;
    return true;
}

void PictureSaver::write(const QString& path, const PictureFormat& format)
{
    // Checked before drawing, which takes seconds for a large PNG.
    QString problem = outputProblem(path, Waiting::Never);
    if (problem.isEmpty()) {
        const BusyCursor busy;
        // Drawn on the CPU: the window's view draws no frame for it.
        PictureOptions chosen = options;
        chosen.smooth = chosen.smooth && format.choosesEdges;
        problem = exportPicture(view->parameters(), chosen, format, path, {}, Waiting::Never);
    }
    if (problem.isEmpty())
        return;
    QMessageBox box(QMessageBox::Warning, tr("Сохранить изображение"),
        tr("Изображение не сохранено в «%1».").arg(QFileInfo(path).fileName()), QMessageBox::Close, window);
    box.setObjectName(QStringLiteral("saveFailed"));
    box.setInformativeText(problem);
    box.exec();
}
