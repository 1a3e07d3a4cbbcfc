// Vertices of the common contours, before closing: templates over the number type, so that
// the binding can run them on the caller's own numbers (integer arguments may leave integers).
#pragma once

#include <vector>

namespace brantel::section {

template <class T>
struct Outline {
    std::vector<T> xx, yy;
};

// The top of a plate given by the level of its mid-thickness.
template <class T>
T tole_top(const T& yc, const T& ep) { return yc + ep / 2; }

// Rectangle of width b and height ep below the level ysup, centred on x = xc: from the lower
// right corner up, across the top, down the left side.
template <class T>
Outline<T> tole_outline(const T& ep, const T& b, const T& ysup, const T& xc) {
    return {{b / 2 + xc, b / 2 + xc, -b / 2 + xc, -b / 2 + xc}, {ysup - ep, ysup, ysup, ysup - ep}};
}

// T shape: flange b × ep under the level ysup, web b2 × ep2 under the flange, centred on x = 0.
template <class T>
Outline<T> toleT_outline(const T& ysup, const T& ep, const T& b, const T& ep2, const T& b2) {
    return {{b / 2, b / 2, -b / 2, -b / 2, -b2 / 2, -b2 / 2, b2 / 2, b2 / 2},
            {ysup - ep, ysup, ysup, ysup - ep, ysup - ep, (ysup - ep) - ep2, (ysup - ep) - ep2, ysup - ep}};
}

// Angle of vertex i of a regular n-gon: ((2·pi)·i)/n.
template <class T>
T circle_angle(const T& two_pi, const T& i, const T& n) { return two_pi * i / n; }

// A vertex on the circle of radius r centred on (xc, yc), from cos and sin of its angle.
template <class T>
Outline<T> circle_vertex(const T& r, const T& xc, const T& yc, const T& cos, const T& sin) {
    return {{r * cos + xc}, {r * sin + yc}};
}

}  // namespace brantel::section
