// Strain lines of bending about x through limit points (height y, strain eps): the line
// through two points, the admissibility test against a third, and the fan between two lines.
// Templates over the number type (the binding runs them on the caller's numbers).
#pragma once

namespace brantel::section {

template <class T>
struct Line {
    T b, c;  // strain = b·y + c
};

// Through (y0, e0) and (y1, e1): the slope, and the mean of the two intercepts.
template <class T>
Line<T> line_through(const T& y0, const T& y1, const T& e0, const T& e1) {
    T b = (e0 - e1) / (y0 - y1);
    T c = T(0.5) * (((e0 - b * y0) + e1) - b * y1);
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
    return hi * i / (nb - 1) + lo * ((nb - i) - 1) / (nb - 1);
}

}  // namespace brantel::section
