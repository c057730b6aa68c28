// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// makeicon.cpp: hexagram-make-icon, writes the application icon: the figure
// at depth 3, filled, drawn by the program's own SVG writer without its black
// square, fitted to the icon's canvas.
//
//   hexagram-make-icon data/org.hexagram.Hexagram.svg   write the icon
//   hexagram-make-icon -                                 write to stdout
#include "picturefile.h"
#include "programicon.h"
#include "svgwriter.h"
#include "vectorfigure.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

// The icon says its licence, like every file of the project. The tags are
// put together here, so that licence tools do not take them for this file's.
QByteArray withLicence(QByteArray svg)
{
    const QByteArray tag = "SPDX-";
    const qsizetype afterDeclaration = svg.indexOf('\n') + 1;
    svg.insert(afterDeclaration,
        "<!--\n" + tag + "FileCopyrightText: 2026 the hexagram authors\n" + tag
            + "License-Identifier: MIT\n-->\n"
              "<!-- hexagram's icon: the figure at depth 3, filled. Made by hexagram-make-icon "
              "(tools/makeicon.cpp); "
              "change the tool, not this file. -->\n");
    return svg;
}

} // namespace

int main(int argc, char* argv[])
{
    const QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2) {
        std::fputs("usage: hexagram-make-icon OUTPUT.svg (or - for standard output)\n", stderr);
        return 2;
    }
    const VectorFigure figure = ProgramIcon::figure();
    SvgFrame frame;
    frame.viewBox = ProgramIcon::box(figure);
    frame.side = ProgramIcon::canvas;
    frame.background = false;
    const QString problem = writePictureFile(withLicence(svgDocument(figure, frame)), arguments.at(1));
    if (problem.isEmpty())
        return 0;
    std::fprintf(stderr, "hexagram-make-icon: %s\n", qPrintable(problem));
    return 1;
}
