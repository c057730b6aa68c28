// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// animationoptions.h: an animated picture of the figure growing, a frame a
// depth, from the figure's own depth up to the last.
#pragma once

struct AnimationOptions
{
    // Half a second a depth is long enough to see each level come, and the
    // last figure stays a while before it starts again.
    static constexpr int defaultFrameMs = 500, defaultPauseMs = 2000;
    // An animated PNG's frame time is a fraction of two 16-bit numbers.
    static constexpr int minMs = 1, maxMs = 65535;

    int lastDepth = 7;
    // How long each frame shows, and the last.
    int frameMs = defaultFrameMs;
    int pauseMs = defaultPauseMs;

    bool operator==(const AnimationOptions& other) const
    {
        return lastDepth == other.lastDepth && frameMs == other.frameMs && pauseMs == other.pauseMs;
    }
    bool operator!=(const AnimationOptions& other) const { return !(*this == other); }
};
