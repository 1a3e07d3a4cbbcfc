/*
 * Finds the rows inside an interval of abscissae and reduces column values over them. The
 * constructor settles once whether binary search is allowed; row lists from window can then index
 * other columns of the same table.
 */
#include "beam/column.hpp"

#include <algorithm>

namespace brantel::beam {

Abscissae::Abscissae(ColumnView XX) : XX_(XX), ascending_(true) {
    // A NaN fails every comparison: abscissae holding one are scanned, where it joins no window.
    if (XX.size() == 1) ascending_ = XX[0] == XX[0];
    for (std::size_t r = 1; r < XX.size() && ascending_; ++r) ascending_ = XX[r - 1] <= XX[r];
}

std::pair<std::size_t, std::size_t> Abscissae::run(double a, double b) const {
    if (!(a <= b)) return {0, 0};  // an empty window, bounds of NaN included
    // Both bounds are included, duplicates too: on 0, 5, 5, 10, run(5, 5) gives {1, 3}.
    const auto first = std::lower_bound(XX_.begin(), XX_.end(), a);
    const auto last = std::upper_bound(first, XX_.end(), b);
    return {static_cast<std::size_t>(first - XX_.begin()), static_cast<std::size_t>(last - XX_.begin())};
}

Rows window(const Abscissae& XX, double a, double b) {
    Rows rows;
    XX.for_each(a, b, [&](std::size_t r) { rows.push_back(r); });
    return rows;
}

double max_over(ColumnView values, const Rows& rows) {
    if (rows.empty()) throw EmptyWindow("max");
    // A NaN in the first row stays to the end; later ones are passed over.
    double m = values[rows[0]];
    for (std::size_t r : rows) m = builtin_max(m, values[r]);
    return m;
}

double min_over(ColumnView values, const Rows& rows) {
    if (rows.empty()) throw EmptyWindow("min");
    double m = values[rows[0]];
    for (std::size_t r : rows) m = builtin_min(m, values[r]);
    return m;
}

}  // namespace brantel::beam
