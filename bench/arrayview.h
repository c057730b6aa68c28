// arrayview.h: floor (c), for reference: the figure's triangles transformed
// once on the CPU and drawn with one vertex-array call.
#pragma once

#include "referenceview.h"

#include <array>
#include <vector>

// Shows what the triangles themselves cost the renderer when the per-call
// overhead of immediate mode is gone. The arrays are built when the
// parameters change, outside the frames measured.
class ArrayView : public ReferenceView
{
    Q_OBJECT

protected:
    void prepare() override;
    void paintGL() override;

private:
    struct Frame
    {
        double a = 1, b = 0, c = 0, d = 1, x = 0, y = 0;
    };
    void addStar(const Frame& frame, unsigned int iteration);
    void addTriangle(const Frame& frame);

    std::vector<float> vertices;
    std::vector<float> colors;
    std::array<float, 3> shade = {1, 1, 1};
};
