/*
 * Adds one element's contribution to mode i: generalised force, force coefficients, and row i of
 * aerodynamic damping and stiffness. The mode's displacement is first projected on the element's
 * wind axes, then weighted with the aerodynamic coefficients. The damping and stiffness matrices
 * come from one of two sources, chosen by options.aero, and go through the same bilinear product.
 * The ElementWind must already have been through wind_frame and longitudinal.
 */
#include "wind/modal.hpp"

#include <array>
#include <numbers>

#include "wind/floatops.hpp"

namespace brantel::wind {

using geometry::dot;
using geometry::scale;

namespace {

using Matrix = std::array<std::array<double, 3>, 3>;
constexpr double pi = std::numbers::pi;

// dep · (M · v), summed row by row.
double bilinear(const Vec3& dep, const Matrix& M, const Vec3& v) {
    const double d[3] = {dep.x, dep.y, dep.z};
    const double c[3] = {v.x, v.y, v.z};
    double total = 0.0;
    for (int r = 0; r < 3; ++r) total += d[r] * (M[r][0] * c[0] + M[r][1] * c[1] + M[r][2] * c[2]);
    return total;
}

Matrix times(double s, const Matrix& M) {
    Matrix R{};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) R[r][c] = s * M[r][c];
    return R;
}

// The modal displacement of mode j at the element in its local wind frame: translation along
// uloc and vloc, rotation about the local z axis.
Vec3 local_displacement(const ElementWind& w, ModeSource& modes, std::size_t j) {
    const Vec3 depTlocvent = geometry::to_local(modes.translation(j), w.repvloc);
    const Vec3 depRlocvent = geometry::to_local(modes.rotation(j), w.repvloc);
    return {depTlocvent.x, depTlocvent.y, depRlocvent.z};
}

// Rows are the forces along uloc and vloc and the moment; columns are the motions in the order
// local_displacement returns them.
struct SectionMatrices {
    Matrix Cins{}, Kins{};
};

// Throws zero_division when b or pul is zero, and also when Uvent is zero, because vred is then
// zero and K divides by it.
SectionMatrices scanlan_matrices(const ElementWind& w, double pul, CoefficientSource& coefficients) {
    const double b = w.b;
    const double vred = py_div(w.Uvent, b * 2 * pi * pul);
    auto get = [&](Scan s) { return coefficients.getscan(vred, s); };
    const double K = py_div(1, 2 * pi * vred);
    SectionMatrices m;
    const double P1 = get(Scan::P1), P5 = get(Scan::P5), P2 = get(Scan::P2);
    const double H5 = get(Scan::H5), H1 = get(Scan::H1), H2 = get(Scan::H2);
    const double A5 = get(Scan::A5), A1 = get(Scan::A1), A2 = get(Scan::A2);
    // The minus sign puts the motion-induced forces on the structure's side, since total_damping
    // and aero_pulsation add such terms to the mode's own.
    m.Cins = times(-1 * K, {{{P1, P5, b * P2}, {H5, H1, b * H2}, {b * A5, b * A1, py_pow(b, 2) * A2}}});
    const double P4 = get(Scan::P4), P6 = get(Scan::P6), P3 = get(Scan::P3);
    const double H6 = get(Scan::H6), H4 = get(Scan::H4), H3 = get(Scan::H3);
    const double A6 = get(Scan::A6), A4 = get(Scan::A4), A3 = get(Scan::A3);
    m.Kins = times(-1 * py_pow(K, 2), {{{P4, P6, b * P3}, {H6, H4, b * H3}, {b * A6, b * A4, py_pow(b, 2) * A3}}});
    return m;
}

// The offsets of the aerodynamic centre are zero, so the rotation column is zero.
SectionMatrices quasi_steady_matrices(const ElementWind& w, CoefficientSource& coefficients) {
    auto get = [&](Coef c) { return coefficients.get(w.ie, c); };
    const double CX = get(Coef::CX), DCX = get(Coef::DCX);
    const double CZ = get(Coef::CZ), DCZ = get(Coef::DCZ);
    const double CM = get(Coef::CM), DCM = get(Coef::DCM);
    SectionMatrices m;
    // Kins keeps its zeros, so the stiffness terms of this model are zero.
    m.Cins = {{{2 * CX, DCX, 0}, {2 * CZ, DCZ, 0}, {2 * w.b * CM, w.b * DCM, 0}}};
    return m;
}

}  // namespace

ModalDisplacement modal_terms(const ElementWind& w, std::size_t i, std::size_t nmodes, const ModalOptions& options,
                              ModeSource& modes, CoefficientSource& coefficients, ModalSink& sink) {
    const double rho = w.rho, b = w.b, Uvent = w.Uvent, Ulong = w.Ulong, Lelem = w.Lelem;

    // Modal force coefficients.
    const Vec3 dep = local_displacement(w, modes, i);
    // Braces evaluate left to right, which fixes the order of the coefficient reads; the factor b
    // lets the moment share the common 0.5 * rho * Uvent² * b of the two forces.
    const Vec3 coeff{coefficients.get(w.ie, Coef::CX), coefficients.get(w.ie, Coef::CZ),
                     b * coefficients.get(w.ie, Coef::CM)};
    const double coefflong = coefficients.get(w.ielong, Coef::CL);
    const double deplong = dot(modes.translation(i), w.wloc);
    const double coeff_dep = dot(coeff, dep);
    sink.add_fgen(i, 0.5 * rho * py_pow(Uvent, 2) * b * w.r1 * coeff_dep * Lelem);
    sink.add_fgen(i, 0.5 * rho * py_pow(Ulong, 2) * b * (deplong * coefflong) * Lelem);
    const Vec3 dcoeff{coefficients.get(w.ie, Coef::DCX), coefficients.get(w.ie, Coef::DCZ),
                      b * coefficients.get(w.ie, Coef::DCM)};
    const double dcoeff_dep = dot(dcoeff, dep);
    const Frame& rv = w.repvent;
    const double c1[3] = {dot(rv.x, w.uloc), dot(rv.y, w.uloc), dot(rv.z, w.uloc)};
    const double c2[3] = {dot(rv.x, w.vloc), dot(rv.y, w.vloc), dot(rv.z, w.vloc)};
    const double c3[3] = {dot(rv.x, w.wloc), dot(rv.y, w.wloc), dot(rv.z, w.wloc)};
    double f[3];
    for (int k = 0; k < 3; ++k) {
        // Linearised in the gust: a fluctuation along uloc changes the squared speed, hence the
        // factor 2, and one along vloc turns the incidence, hence the derivative. With uloc equal
        // to rv.x, c1 is {1, 0, 0}.
        f[k] = 0.5 * rho * b * Uvent * Lelem * (2 * c1[k] * coeff_dep + c2[k] * dcoeff_dep);
        f[k] = f[k] + 0.5 * rho * b * Ulong * Lelem * 2 * c3[k] * coefflong * deplong;
    }
    sink.append_coefficients(i, f[0], f[1], f[2]);

    // Aerodynamic damping and stiffness, row i.
    const double pul = modes.pul(i);
    const SectionMatrices m =
        options.aero ? scanlan_matrices(w, pul, coefficients) : quasi_steady_matrices(w, coefficients);
    const double mas = modes.mas(i);
    const double damping = 0.5 * rho * b * Uvent * Lelem;
    const double damping_divisor = 2 * pul * mas * 1000;
    const double stiffness = 0.5 * rho * py_pow(Uvent, 2) * Lelem;
    const double stiffness_divisor = mas * 1000;
    // Both divisors belong to row i, whatever j is; a zero mas throws before either term of the
    // pair is added.
    auto add_pair = [&](std::size_t j, const Vec3& depj) {
        sink.add_ains(i, j, py_div(damping * bilinear(dep, m.Cins, depj), damping_divisor));
        sink.add_pins(i, j, py_div(stiffness * bilinear(dep, m.Kins, depj), stiffness_divisor));
    };
    // For i = 1 of three modes the pairs go out as (1, 0), (1, 2), then (1, 1); the loop skips the
    // diagonal so that it counts once.
    if (options.couplage) {
        for (std::size_t j = 0; j < nmodes; ++j) {
            if (j != i) add_pair(j, local_displacement(w, modes, j));
        }
    }
    add_pair(i, dep);
    // Motion along the element damps the diagonal alone, so add_ains(i, i) is called a second time
    // and the sink has to accumulate.
    sink.add_ains(i, i,
                  py_div(0.5 * rho * b * Ulong * Lelem * 2 * py_pow(deplong, 2) * coefflong, damping_divisor));
    return {dep, deplong};
}

}  // namespace brantel::wind
