// Lower bounds of the prestress force: the concordance condition on the unclipped zone (per
// pair of spans) and the condition that the tendon fits in the formwork (per span).
#pragma once
#include "beam/column.hpp"

namespace brantel::beam {

// The force above which a limit of the zone, c - M/F, keeps the sign of J(c/I) over the pair
// of spans x1-x2-x3: J(M/I) / J(c/I). The lower limit e1 = -cmin - Mmin/F bounds F by the
// opposite of this ratio (taken with Mmin and cmin), the upper limit e2 by the ratio itself.
double concordance_ratio(const Abscissae& XX, ColumnView M, ColumnView c, ColumnView I, double x1, double x2,
                         double x3);

// J(XX, e F) over the pair of spans x1-x2-x3.
double J_of_product(const Abscissae& XX, ColumnView e, ColumnView F, double x1, double x2, double x3);

// What the formwork condition reads at one support: its abscissa, and v - d of its section
// plus the lower core limit cmin of the beam there (the depth left to the pressure line when
// the tendon lies high).
struct SupportDepth {
    double x;
    double K;
};

struct FormworkColumns {
    const Abscissae& XX;
    ColumnView Mmax;
    ColumnView vp;  // v'
    ColumnView dp;  // d'
    ColumnView cmax;
    ColumnView Mmin;
};

enum class SpanKind { first, interior, last };

// F3t of the span from the support `left` to the support `right`. EmptyWindow when the span or
// one of its halves holds no row.
double formwork_force(const FormworkColumns& c, const SupportDepth& left, const SupportDepth& right,
                      SpanKind kind);

}  // namespace brantel::beam
