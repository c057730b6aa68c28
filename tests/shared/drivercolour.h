// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// drivercolour.h: the byte the GL driver stores for each colour value the
// figure can be drawn with.
#pragma once

#include <QString>

#include <map>
#include <vector>

// GL turns a float colour channel into an 8-bit one by its own rounding,
// which may differ from the nearest byte when a value lies within a float's
// precision of half-way. Measuring every value once, in a context of our own,
// lets a test demand exact bytes instead of allowing one either way.
//
// Drawing into a window, a driver may fill some areas by a faster path that
// rounds differently (Mesa's llvmpipe truncates there): those bytes are
// measured apart, in a window of our own, for frames read from a window.
class DriverColour
{
public:
    enum class Target { FramebufferObject, Window };

    // Measures the values of every level at every depth 1 to 7.
    explicit DriverColour(Target target);

    bool isValid() const { return error.isEmpty(); }
    QString errorString() const { return error; }

    // The byte for a value, or -1 if that value was not measured.
    int byte(float value) const { return find(bytes, value); }
    // The byte a window's fast fill stores; byte() where it has none.
    int fastFillByte(float value) const;

private:
    static int find(const std::map<float, int>& measured, float value);
    void measure(const std::vector<float>& values);
    void measureFastFill(const std::vector<float>& values);

    std::map<float, int> bytes;
    std::map<float, int> fastFillBytes;
    QString error;
};
