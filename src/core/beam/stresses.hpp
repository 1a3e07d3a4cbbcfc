// Fibre stresses of the prestressed section: (M + F e) y / I + F / B, compression positive.
#pragma once
#include "beam/column.hpp"

namespace brantel::beam {

// y is v for the top fibre, -v' for the bottom one (`bottom` negates the given distance).
Column fibre_stress(const Column& M, const Column& F, const Column& e, const Column& y, bool bottom,
                    const Column& I, const Column& B);

// Element-wise a + b and a - b.
Column plus(const Column& a, const Column& b);
Column minus(const Column& a, const Column& b);
// Element-wise -a.
Column negate(const Column& a);

}  // namespace brantel::beam
