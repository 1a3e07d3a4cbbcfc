#include <cmath>
#include <cstdio>

#include "prec/multispan/parts.hpp"

namespace brantel::prec {

void say(const std::string& line) { py::print(py::str(line)); }

std::string f83(double x) {
    // The interpreter writes every NaN as "nan", whatever its sign bit.
    if (std::isnan(x)) return "     nan";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%8.3f", x);
    return buffer;
}

}  // namespace brantel::prec
