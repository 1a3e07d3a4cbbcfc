// Lower bounds of the prestress force: the concordance condition on the unclipped zone (per
// pair of spans) and the condition that the tendon fits in the formwork (per span).
#pragma once
#include <vector>

#include "beam/column.hpp"

namespace brantel::beam {

// One pair of spans about the support x2 (supports x1, x2, x3).
struct PairForces {
    double F2min;  // -J(Mmin/I) / J(cmin/I): the lower limit e1 of the zone kept concordant
    double F2max;  // J(Mmax/I) / J(cmax/I)
    double Je1, Je2;  // J(e1 F), J(e2 F)
};

struct ZoneColumns {
    const Column& XX;
    const Column& Mmin;
    const Column& Mmax;
    const Column& cmin;
    const Column& cmax;
    const Column& I;
    const Column& e1;
    const Column& e2;
    const Column& F;
};

// The forces of the pair of spans x1-x2-x3.
PairForces concordance_pair(const ZoneColumns& c, double x1, double x2, double x3);

// What the formwork condition reads at one support: its abscissa, v - d of its section and the
// lower core limit cmin of the beam interpolated there.
struct SupportDepth {
    double x;
    double v_minus_d;
    double cmin;
};

struct FormworkColumns {
    const Column& XX;
    const Column& Mmin;
    const Column& Mmax;
    const Column& cmin;
    const Column& cmax;
    const Column& vp;  // v'
    const Column& dp;  // d'
};

// F3t of every span k = 1 ... N - 1, in order.
std::vector<double> formwork_forces(const FormworkColumns& c, const std::vector<SupportDepth>& supports);

}  // namespace brantel::beam
