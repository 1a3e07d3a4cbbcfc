/*
 * Sums an array by halving long runs recursively and adding runs of 8 to 128 values through eight
 * running totals.
 */
#include "beam/trapezoid.hpp"

namespace brantel::beam {

namespace {

// The unrolled pairwise summation of the array library; the grouping decides the last bits.
double pairwise_sum(const double* a, std::size_t n) {
    if (n < 8) {
        double res = 0.0;
        for (std::size_t i = 0; i < n; ++i) res += a[i];
        return res;
    }
    if (n <= 128) {
        double r[8];
        for (std::size_t j = 0; j < 8; ++j) r[j] = a[j];
        std::size_t i = 8;
        for (; i < n - (n % 8); i += 8)
            for (std::size_t j = 0; j < 8; ++j) r[j] += a[i + j];
        double res = ((r[0] + r[1]) + (r[2] + r[3])) + ((r[4] + r[5]) + (r[6] + r[7]));
        for (; i < n; ++i) res += a[i];
        return res;
    }
    std::size_t n2 = n / 2;
    // Keeps the left part a multiple of eight: 200 values split into 96 and 104.
    n2 -= n2 % 8;
    return pairwise_sum(a, n2) + pairwise_sum(a + n2, n - n2);
}

}  // namespace

// Adding 0.0 turns a sum of -0.0, possible from eight values up, into 0.0.
double array_sum(const double* a, std::size_t n) { return 0.0 + pairwise_sum(a, n); }

}  // namespace brantel::beam
