#include "bem/segments.hpp"

#include <cmath>

namespace brantel::bem {

double linspace_at(double start, double stop, std::size_t num, std::size_t k) {
    if (num > 1 && k == num - 1) return stop;  // the end point is set, not computed
    const double div = static_cast<double>(num - 1);
    const double delta = stop - start;
    double y = static_cast<double>(k);
    if (num > 1) {
        const double step = delta / div;
        // numpy's guard for steps that underflow to zero
        y = step == 0 ? y / div * delta : y * step;
    } else {
        y = y * delta;
    }
    return y + start;
}

std::optional<std::size_t> element_count(double e, std::size_t before) {
    // Below 2**52 a double holds every whole number and the point count e + 1 exactly. The
    // total is held to the same bound: it sizes the tables, and a sum that wrapped around would
    // size them for a few elements and then fill them with all of them.
    constexpr std::size_t limit = std::size_t{1} << 52;
    if (!(e >= 0 && e < static_cast<double>(limit)) || e != std::floor(e)) return std::nullopt;
    const auto n = static_cast<std::size_t>(e);
    if (before >= limit || n >= limit - before) return std::nullopt;
    return n;
}

Elements divide(const std::vector<Segment>& segments, const std::vector<std::size_t>& counts) {
    Elements out;
    for (std::size_t e : counts) out.n += e;
    out.elem.reserve(out.n * 6);
    out.cond.reserve(out.n * 3);
    out.perm.reserve(out.n * 2);
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const Segment& s = segments[i];
        const std::size_t e = counts[i];
        const std::size_t points = e + 1;
        const double h = 1 / (static_cast<double>(e + 1) - 1);
        for (std::size_t k = 0; k < e; ++k) {
            const double w1 = linspace_at(1, 0, points, k), w2 = linspace_at(0, 1, points, k);
            const double v1 = linspace_at(1 - h, 0 - h, points, k), v2 = linspace_at(0 + h, 1 + h, points, k);
            const double sx = w1 * s.x1 + w2 * s.x2, sy = w1 * s.y1 + w2 * s.y2;
            const double ex = v1 * s.x1 + v2 * s.x2, ey = v1 * s.y1 + v2 * s.y2;
            out.elem.insert(out.elem.end(), {sx, sy, ex, ey, (sx + ex) / 2, (sy + ey) / 2});
            out.cond.insert(out.cond.end(), {s.a, s.b, s.c});
            out.perm.insert(out.perm.end(), {s.perm0, s.perm1});
        }
    }
    return out;
}

}  // namespace brantel::bem
