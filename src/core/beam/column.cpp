#include "beam/column.hpp"

namespace brantel::beam {

Rows window(const Column& XX, double a, double b) {
    Rows rows;
    for (std::size_t r = 0; r < XX.size(); ++r)
        if (XX[r] <= b && XX[r] >= a) rows.push_back(r);
    return rows;
}

double max_over(const Column& values, const Rows& rows) {
    if (rows.empty()) throw EmptyWindow("max");
    double m = values[rows[0]];
    for (std::size_t r : rows) m = builtin_max(m, values[r]);
    return m;
}

double min_over(const Column& values, const Rows& rows) {
    if (rows.empty()) throw EmptyWindow("min");
    double m = values[rows[0]];
    for (std::size_t r : rows) m = builtin_min(m, values[r]);
    return m;
}

}  // namespace brantel::beam
