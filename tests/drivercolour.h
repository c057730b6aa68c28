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
class DriverColour
{
public:
    // Measures the values of every level at every depth 1 to 7.
    DriverColour();

    bool isValid() const { return error.isEmpty(); }
    QString errorString() const { return error; }

    // The byte for a value, or -1 if that value was not measured.
    int byte(float value) const;

private:
    void measure(const std::vector<float>& values);

    std::map<float, int> bytes;
    QString error;
};
