// Opening condition of the tendon zone and the zone itself, from the stress limits smin, smax
// (compression positive) and the section properties row by row.
#pragma once
#include <limits>
#include <string_view>

#include "beam/column.hpp"

namespace brantel::beam {

struct Sections {
    ColumnView B;
    ColumnView I;
    ColumnView v;
    ColumnView vp;  // v'
};

struct Opening {
    double F1 = 0.0;  // smallest force for which a tendon position exists everywhere
    double Fmax = std::numeric_limits<double>::infinity();  // largest force the stress limits allow
    double dsigmin = 0;  // stress range the moment range causes at the farther fibre
};

// Running extremes over the rows of k (dM + smin B i^2 (1/v + 1/v')) and its upper twin.
Opening opening_condition(const Sections& s, ColumnView Mmin, ColumnView Mmax, double smin, double smax);

// Where the zone is written: one value per row in each.
struct Zone {
    std::span<double> cmin, cmax, e1, e2;
};

// Core limits and tendon zone e1 <= e <= e2 at every row under the force F.
void tendon_zone(const Sections& s, ColumnView Mmin, ColumnView Mmax, ColumnView F, double smin, double smax,
                 const Zone& z);

// The build of the two functions above that runs: "avx2_fma" on a processor with AVX2 and FMA
// where the package was built for x86-64, "generic" otherwise. Both give the same bits.
const char* zone_kernels();
// Runs the build `name` from now on; false, and nothing changed, where this processor cannot run
// it or no such build exists. Only the tests call it, to hold the builds against each other.
bool use_zone_kernels(std::string_view name);

}  // namespace brantel::beam
