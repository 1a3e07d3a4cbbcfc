// Stresses of a section point by point, for drawing: the strain of a plane at a point, edges cut
// into steps, the points ordered by height, the extreme stresses. The formulas are written
// once over the number type: doubles here, the interpreter's numbers in the binding, so that
// both give the same values in the same order of operations.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "laws/law.hpp"
#include "section/edge_integral.hpp"

namespace brantel::section {

// The strain at (x, y): the two products added first, then epsm (the drawings' order, which is
// not the order of Plane::strain).
template <class T>
T strain_at(const T& x, const T& y, const T& courby, const T& courbx, const T& epsm) {
    // Named steps: C++ leaves the order of an operator's two operands open, and with the
    // caller's numbers the first operation to fail must be the one the formula reaches first.
    const T along_x = x * courby;
    const T along_y = y * courbx;
    return along_x + along_y + epsm;
}

// The point j/disc along from `prec` to `next`: prec·(disc - j)/disc + next·j/disc, each step
// named (see strain_at).
template <class T>
T step_point(const T& prec, const T& next, const T& j, const T& disc) {
    const T from = prec * (disc - j) / disc;
    const T to = next * j / disc;
    return from + to;
}

// Each edge of the polyline (xx, yy) in `disc` steps: its start, the points at j/disc and its
// end, so disc + 1 points per edge and every inner vertex twice. `steps()` gives the number of
// steps (range(disc)); it is asked only once there is an edge to cut.
template <class T, class Steps>
void subdivide(const std::vector<T>& xx, const std::vector<T>& yy, const T& disc, Steps&& steps, std::vector<T>& xo,
               std::vector<T>& yo) {
    if (xx.size() < 2) return;
    const long long count = steps();
    for (std::size_t i = 1; i < xx.size(); ++i) {
        for (long long j = 0; j < count; ++j) {
            const T J(j);
            xo.push_back(step_point(xx[i - 1], xx[i], J, disc));
            yo.push_back(step_point(yy[i - 1], yy[i], J, disc));
        }
        xo.push_back(xx[i]);
        yo.push_back(yy[i]);
    }
}

// The least and greatest stress met, each with the first point where it was met (strict
// comparisons). A bound stays unset while no value passes it (no point, or only NaN).
template <class T>
struct Extremes {
    T smin, smax;
    std::optional<T> xmin, ymin, xmax, ymax;

    Extremes(T lowest_start, T highest_start) : smin(std::move(lowest_start)), smax(std::move(highest_start)) {}

    void add(const T& x, const T& y, const T& val) {
        if (smin > val) {
            smin = val;
            xmin = x;
            ymin = y;
        }
        if (smax < val) {
            smax = val;
            xmax = x;
            ymax = y;
        }
    }
};

// Points in drawing order: by height, then by abscissa; equal points keep their order.
// Coordinates must be finite.
void order_by_height(std::vector<double>& x, std::vector<double>& y);

// The stress of `law` at each point (x[i], y[i]) under the plane. Throws laws::Fault.
std::vector<double> point_stresses(const laws::Law& law, const Plane& plane, const std::vector<double>& x,
                                   const std::vector<double>& y);

// out[i] = the stress of `law` at the strain eps[i]. Throws laws::Fault.
void strain_stresses(const laws::Law& law, const double* eps, double* out, std::size_t n);

}  // namespace brantel::section
