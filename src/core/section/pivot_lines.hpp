// Strain lines of bending about x through limit points (height y, strain eps): the line
// through two points, the admissibility test against a third, and the fan between two lines.
// Templates over the number type (the binding runs them on the caller's numbers).
#pragma once

namespace brantel::section {

template <class T>
struct Line {
    T b, c;  // strain = b·y + c
};

// Through (yd(0), epsd(0)) and (yd(1), epsd(1)): the slope, and the mean of the two intercepts.
// The items are read as the formula meets them, each step named, so that with the caller's
// numbers the first operation to fail is the one the formula's order reaches first (C++ leaves
// the order of an operator's two operands open).
template <class T, class Yd, class Epsd>
Line<T> line_through(Yd&& yd, Epsd&& epsd) {
    const T e0 = epsd(0);
    const T e1 = epsd(1);
    const T de = e0 - e1;
    const T y0 = yd(0);
    const T y1 = yd(1);
    const T dy = y0 - y1;
    const T b = de / dy;
    const T first = (e0 - b * y0) + e1;
    const T second = b * y1;
    const T c = T(0.5) * (first - second);
    return {b, c};
}

// A negative limit strain bounds from below, a positive one from above, zero bounds nothing;
// touching the limit is allowed.
template <class T>
bool violates(const Line<T>& line, const T& y, const T& eps) {
    const T strain = line.b * y + line.c;
    bool out = false;
    if (eps < 0 && strain < eps) out = true;
    if (eps > 0 && strain > eps) out = true;
    return out;
}

// Coordinate i of nb between lo (i = 0) and hi (i = nb - 1): hi·i/(nb-1) + lo·(nb-i-1)/(nb-1).
template <class T>
T fan_value(const T& hi, const T& lo, const T& i, const T& nb) {
    // One step per operation, in the formula's order (see line_through).
    const T hi_i = hi * i;
    const T up = hi_i / (nb - 1);
    const T lo_rest = lo * ((nb - i) - 1);
    const T down = lo_rest / (nb - 1);
    return up + down;
}

}  // namespace brantel::section
