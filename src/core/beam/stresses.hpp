// Fibre stresses of the prestressed section: (M + F e) y / I + F / B, compression positive.
#pragma once
#include "beam/column.hpp"

namespace brantel::beam {

// y is v for the top fibre, -v' for the bottom one (`bottom` negates the given distance).
Column fibre_stress(ColumnView M, ColumnView F, ColumnView e, ColumnView y, bool bottom,
                    ColumnView I, ColumnView B);

// Element-wise a + b and a - b.
Column plus(ColumnView a, ColumnView b);
Column minus(ColumnView a, ColumnView b);
// Element-wise -a.
Column negate(ColumnView a);

}  // namespace brantel::beam
