// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// smoothpainter.h: the vector figure painted with antialiasing on the CPU,
// a band of rows at a time, for a PNG with smooth edges.
#pragma once

#include <QByteArray>
#include <QColor>

#include <vector>

class VectorFigure;

// Each band holds only the triangles that reach into it, so that painting
// every band costs about what painting the whole picture once would, and the
// picture is never held whole. A band's pixels do not depend on how the
// others are cut, nor on which thread paints it: the same figure gives the
// same bytes.
class SmoothPainter
{
public:
    // Rows of a band, the last one fewer.
    static constexpr int bandRows = 64;

    explicit SmoothPainter(const VectorFigure& figure);

    int bands() const { return static_cast<int>(bandLayers.size()); }
    // Whether a band's pixels carry alpha: where the background is
    // transparent.
    bool hasAlpha() const;
    int pixelBytes() const { return hasAlpha() ? 4 : 3; }
    // The rows of band `band`, top down, packed RGB, or RGBA (not
    // premultiplied) where the background is transparent; empty where its
    // picture cannot be allocated. Safe to call from several threads at once.
    QByteArray band(int band) const;

private:
    struct Layer
    {
        QColor colour;
        std::vector<int> triangles;
    };

    const VectorFigure& figure;
    // For each band, each layer's triangles that reach into it, by index
    // into the layer.
    std::vector<std::vector<Layer>> bandLayers;
};
