/*
 * Finds the table interval that holds x, then interpolates along its slope. The search answers -1
 * or the table length for an x outside the table, and both are turned into end values before they
 * could be used as an index.
 */
#include "wind/interp.hpp"

#include <cmath>
#include <cstddef>
#include <stdexcept>

namespace brantel::wind {

namespace {

constexpr std::ptrdiff_t likely_in_cache = 8;

// numpy's binary_search_with_guess: index j with arr[j] <= key < arr[j + 1], −1 below the
// table, len above it.
std::ptrdiff_t search(double key, const double* arr, std::ptrdiff_t len, std::ptrdiff_t guess) {
    std::ptrdiff_t imin = 0, imax = len;
    if (key > arr[len - 1]) return len;
    if (key < arr[0]) return -1;
    if (len <= 4) {
        std::ptrdiff_t i = 1;
        while (i < len && key >= arr[i]) ++i;
        return i - 1;
    }
    // Clamping to 1..len - 3 keeps the probes from guess - 1 to guess + 2 inside the table, which
    // works because tables of four rows or fewer have already returned.
    if (guess > len - 3) guess = len - 3;
    if (guess < 1) guess = 1;
    if (key < arr[guess]) {
        if (key < arr[guess - 1]) {
            imax = guess - 1;
            if (guess > likely_in_cache && key >= arr[guess - likely_in_cache]) imin = guess - likely_in_cache;
        } else {
            return guess - 1;
        }
    } else {
        if (key < arr[guess + 1]) return guess;
        if (key < arr[guess + 2]) return guess + 1;
        imin = guess + 2;
        if (guess < len - likely_in_cache - 1 && key < arr[guess + likely_in_cache]) imax = guess + likely_in_cache;
    }
    // With abscissas 0 to 9 and a key of 6.5, the loop starts from imin = 3 and imax = 10, closes
    // on 7, and 6 is returned.
    while (imin < imax) {
        const std::ptrdiff_t imid = imin + ((imax - imin) >> 1);
        if (key >= arr[imid]) {
            imin = imid + 1;
        } else {
            imax = imid;
        }
    }
    return imin - 1;
}

}  // namespace

double interp(double x, const std::vector<double>& xp, const std::vector<double>& fp) {
    const auto n = static_cast<std::ptrdiff_t>(xp.size());
    if (n == 0) throw std::invalid_argument("array of sample points is empty");
    if (fp.size() != xp.size()) throw std::invalid_argument("fp and xp are not of the same length.");
    const double left = fp[0], right = fp[n - 1];
    if (n == 1) return x < xp[0] ? left : (x > xp[0] ? right : fp[0]);
    if (std::isnan(x)) return x;
    const std::ptrdiff_t j = search(x, xp.data(), n, 0);
    if (j == -1) return left;
    if (j == n) return right;
    // There is no row j + 1 to form a slope with.
    if (j == n - 1) return fp[j];
    if (xp[j] == x) return fp[j];
    const double slope = (fp[j + 1] - fp[j]) / (xp[j + 1] - xp[j]);
    double r = slope * (x - xp[j]) + fp[j];
    // Infinite values can make the sum NaN, so the right end is tried, and two equal infinities
    // give their own value.
    if (std::isnan(r)) {
        r = slope * (x - xp[j + 1]) + fp[j + 1];
        if (std::isnan(r) && fp[j] == fp[j + 1]) r = fp[j];
    }
    return r;
}

}  // namespace brantel::wind
