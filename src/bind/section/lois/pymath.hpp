// The interpreter's math functions on generic numbers, for the formulas that call math.log and
// math.copysign (numpy scalars and the like go through them exactly as in a Python formula).
#pragma once
#include "common/number.hpp"

namespace brantel {

PyNum log(const PyNum& x);
PyNum copysign(const PyNum& a, const PyNum& b);

}  // namespace brantel
