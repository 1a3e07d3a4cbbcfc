// Clipping of the tendon zone: the lower limit raised under the low point of the upper limit in
// every span, the upper limit lowered near the supports.
#pragma once
#include "beam/column.hpp"

namespace brantel::beam {

struct ClippedZone {
    Column e1mod, e2mod;
};

// `supports` holds the abscissae x_0 ... x_(N-1). Every bound is taken from e1 and e2 as given;
// where windows overlap the later assignment decides. EmptyWindow when a window holds no row.
ClippedZone clip_zone(ColumnView XX, ColumnView e1, ColumnView e2, ColumnView supports,
                      double d_ecret_ap, double d_ecret_trav);

}  // namespace brantel::beam
