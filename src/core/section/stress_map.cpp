/*
 * Sorts points through an index permutation and evaluates stresses as order-0 law values, from a
 * plane's strains or from strains given directly.
 */
#include "section/stress_map.hpp"

#include <algorithm>
#include <numeric>

namespace brantel::section {

void order_by_height(std::vector<double>& x, std::vector<double>& y) {
    std::vector<std::size_t> order(x.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Sorting indices keeps each x with its y: points (2, 1), (1, 1), (0, 0) give the order 2, 1,
    // 0.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return y[a] < y[b] || (y[a] == y[b] && x[a] < x[b]);
    });
    std::vector<double> xs(x.size()), ys(y.size());
    for (std::size_t k = 0; k < order.size(); ++k) {
        xs[k] = x[order[k]];
        ys[k] = y[order[k]];
    }
    x.swap(xs);
    y.swap(ys);
}

std::vector<double> point_stresses(const laws::Law& law, const Plane& plane, const std::vector<double>& x,
                                   const std::vector<double>& y) {
    std::vector<double> sigma(x.size());
    for (std::size_t i = 0; i < x.size(); ++i)
        sigma[i] = law.value(0, strain_at(x[i], y[i], plane.courby, plane.courbx, plane.epsm));
    return sigma;
}

void strain_stresses(const laws::Law& law, const double* eps, double* out, std::size_t n) {
    // Each strain is read before its slot is written, so out may be eps itself.
    for (std::size_t i = 0; i < n; ++i) out[i] = law.value(0, eps[i]);
}

}  // namespace brantel::section
