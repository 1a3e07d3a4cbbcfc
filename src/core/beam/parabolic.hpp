// Parabolic tendon profile: per span, a reversed parabola at each support (horizontal tangent,
// depth dap below the top fibre) joined with a common tangent to the span parabola whose low
// point (height dtrav above the bottom fibre) sits at the fraction Milieu of the span.
#pragma once
#include "beam/column.hpp"

namespace brantel::beam {

struct TendonSupports {
    Column XX, Milieu, dtrav, dap, Xparab_g, Xparab_d;  // one value per support, in order
};

struct TendonProfile {
    Column ycable, a;
};

// Ordinate (from the top fibre, positive upward) and arc coefficient at every abscissa. The span
// of an abscissa is the one it lies in, however many spans earlier rows skipped; an abscissa
// beyond the last support raises BeyondLastSupport before anything is computed.
TendonProfile parabolic_profile(ColumnView XX, const TendonSupports& s, double h);

}  // namespace brantel::beam
