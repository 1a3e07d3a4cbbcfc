// Columns of the beam tables as plain doubles, and the interpreter's reductions over them.
#pragma once
#include <cstddef>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "beam/errors.hpp"
#include "numeric/pypow.hpp"

namespace brantel::beam {

using Column = std::vector<double>;
// A column as the computations read it: the values where they lie (the caller's table included).
using ColumnView = std::span<const double>;
using Rows = std::vector<std::size_t>;

// x ** 2 and x ** 0.5 as the table's float scalars compute them: the C library's pow (squares
// through the product whenever it gives the same bits).
inline double sq(double x) { return pow_square(x); }
inline double root(double x) { return pow_root(x); }

// The builtin max(a, b) and min(a, b): the first operand unless the second is strictly
// greater (smaller), so a NaN second operand never wins and a NaN first one always stays.
inline double builtin_max(double a, double b) { return b > a ? b : a; }
inline double builtin_min(double a, double b) { return b < a ? b : a; }

// The abscissae of a table, as the windows W(a, b) read them: the rows whose XX satisfies
// XX <= b and XX >= a, in table order. Abscissae that ascend (every beam table on its grid)
// hold each window as one run of rows, found by binary search; others are scanned row by row.
class Abscissae {
  public:
    explicit Abscissae(ColumnView XX);
    std::size_t size() const { return XX_.size(); }
    double operator[](std::size_t r) const { return XX_[r]; }
    const double* data() const { return XX_.data(); }
    // [first, last) of W(a, b) when the abscissae ascend; nothing otherwise.
    std::optional<std::pair<std::size_t, std::size_t>> run_of(double a, double b) const {
        if (!ascending_) return std::nullopt;
        return run(a, b);
    }

    // f(r) for every row r of W(a, b), in table order.
    template <class F>
    void for_each(double a, double b, F&& f) const {
        if (ascending_) {
            const auto [first, last] = run(a, b);
            for (std::size_t r = first; r < last; ++r) f(r);
        } else {
            for (std::size_t r = 0; r < XX_.size(); ++r)
                if (XX_[r] <= b && XX_[r] >= a) f(r);
        }
    }

  private:
    // [first, last) of W(a, b) on ascending abscissae.
    std::pair<std::size_t, std::size_t> run(double a, double b) const;
    ColumnView XX_;
    bool ascending_;
};

// The rows of W(a, b), in table order.
Rows window(const Abscissae& XX, double a, double b);

// Builtin max / min over the values of `values` at `rows`; EmptyWindow when there are none.
double max_over(ColumnView values, const Rows& rows);
double min_over(ColumnView values, const Rows& rows);

}  // namespace brantel::beam
