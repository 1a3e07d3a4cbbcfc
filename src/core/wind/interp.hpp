// Linear interpolation in a table, bit for bit what numpy.interp gives for one abscissa.
#pragma once
#include <vector>

namespace brantel::wind {

// numpy.interp(x, xp, fp) for a single x: fp[0] below xp[0], fp[-1] above xp[-1], NaN for a
// NaN x, the row value at an exact abscissa, otherwise slope·(x − xp[j]) + fp[j]. The
// interval is found with numpy's own search (starting from guess 0), so tables whose abscissa
// is not increasing give numpy's values too. Throws std::invalid_argument with numpy's
// message for an empty table or columns of different lengths.
double interp(double x, const std::vector<double>& xp, const std::vector<double>& fp);

}  // namespace brantel::wind
