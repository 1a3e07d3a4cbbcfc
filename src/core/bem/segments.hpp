// Division of boundary segments into equal constant elements.
//
// A segment from P1 to P2 with e elements gives the elements from the subdivision point k/e to
// (k + 1)/e, k = 0 … e − 1. The points are the weighted sums (1 − t)·P1 + t·P2 with the weights
// that numpy.linspace produces for the segment's e + 1 points, so the coordinates are those of
// the array computation, bit for bit; the end point of an element and the start point of the
// next come from different weights and may differ in the last bits.
#pragma once
#include <cstddef>
#include <optional>
#include <vector>

namespace brantel::bem {

// One row of the segment file.
struct Segment {
    double x1, y1, x2, y2;  // P1, P2
    double a, b, c;         // condition a·phi + b·q = c
    double e;               // number of elements
    double perm0, perm1;    // medium coefficients on the left and on the right
};

// Row-major element tables: elem N × 6 (x1, y1, x2, y2, xc, yc), cond N × 3, perm N × 2.
struct Elements {
    std::size_t n = 0;
    std::vector<double> elem, cond, perm;
};

// numpy.linspace(start, stop, num)[k], endpoint included.
double linspace_at(double start, double stop, std::size_t num, std::size_t k);

// The element count of a segment: e when it is a whole number ≥ 0 and the segments before it,
// `before` elements together, and it stay below 2**52 elements; nothing otherwise.
std::optional<std::size_t> element_count(double e, std::size_t before = 0);

// The elements of the segments in file order; counts[i] is the element count of segments[i].
Elements divide(const std::vector<Segment>& segments, const std::vector<std::size_t>& counts);

}  // namespace brantel::bem
