/*
 * Builds the stiffness of a plane beam in its own axes, turns it into the axes of its end nodes
 * and recovers member forces from nodal displacements. One `turn` per end feeds `rotation`, whose
 * matrix serves both `to_nodes` and `end_forces`. The latter brings the displacements back to
 * local axes itself, so it needs the local k from `kelem`, not the turned one.
 */
#include "frame/beam.hpp"

#include "numeric/pypow.hpp"

namespace brantel::frame {

std::optional<Mat6> kelem(const Section& s, double L) {
    // The divisors as the formulas form them, L**2 and L**3 being the C library's pow (a compiler
    // would make the square a product): they underflow to zero for a short beam.
    const double L2 = pow_square(L), L3 = c_pow(L, 3.0);
    if (L == 0.0 || L2 == 0.0 || L3 == 0.0) return std::nullopt;
    const double r = s.E * s.I;
    // Without shear phi stays 0 and fac is 1, so the rotation terms are 4r/L and 2r/L. With phi =
    // 1, fac is 1/2 and they become 2.5r/L and 0.5r/L.
    double phi = 0.0;
    if (s.k != 0.0) {
        const double nu1 = 2 * (1 + s.nu);
        if (nu1 == 0.0) return std::nullopt;
        const double G = s.E / nu1;
        const double den = s.k * s.S * G * L2;
        if (den == 0.0) return std::nullopt;
        phi = 12 * s.E * s.I / den;
    }
    if (phi + 1 == 0.0) return std::nullopt;  // a negative shear area can reach it
    const double fac = 1 / (phi + 1);
    const double ax = s.S * s.E / L;
    const double t = 12 * r / L3, m = 6 * r / L2;
    const double d = (4 + phi) * r / L, o = (2 - phi) * r / L;
    const Mat6 bending = {0, 0,  0,  0, 0,  0,   //
                          0, t,  m,  0, -t, m,   //
                          0, m,  d,  0, -m, o,   //
                          0, 0,  0,  0, 0,  0,   //
                          0, -t, -m, 0, t,  -m,  //
                          0, m,  o,  0, -m, d};
    Mat6 K{};
    for (int i = 0; i < 36; ++i) K[i] = fac * bending[i];
    // Must follow the loop, which writes zeros at these four places; fac is kept out of the axial
    // terms.
    K[0] = ax, K[3] = -ax, K[18] = -ax, K[21] = ax;
    return K;
}

// Swapping the arguments flips the sine: node axis (1, 0, 0) and element axis (0, 1, 0) give cos
// 0, sin 1.
Turn turn(const std::array<double, 3>& n, const std::array<double, 3>& e) {
    return {n[0] * e[0] + n[1] * e[1] + n[2] * e[2], n[0] * e[1] - n[1] * e[0]};
}

Mat6 rotation(const Turn& A, const Turn& B) {
    Mat6 R{};
    const Turn* t[2] = {&A, &B};
    for (int b = 0; b < 2; ++b) {
        const int o = 3 * b;
        R[o * 6 + o] = t[b]->cos;
        R[o * 6 + o + 1] = -t[b]->sin;
        R[(o + 1) * 6 + o] = t[b]->sin;
        R[(o + 1) * 6 + o + 1] = t[b]->cos;
        R[(o + 2) * 6 + o + 2] = 1;
    }
    return R;
}

Mat6 to_nodes(const Mat6& R, const Mat6& k) {
    Mat6 Rk{}, out{};
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j) {
            double s = 0;
            for (int l = 0; l < 6; ++l) s += R[i * 6 + l] * k[l * 6 + j];
            Rk[i * 6 + j] = s;
        }
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j) {
            double s = 0;
            // Row j of R is read as column j of its transpose, so no transposed copy is built.
            for (int l = 0; l < 6; ++l) s += Rk[i * 6 + l] * R[j * 6 + l];
            out[i * 6 + j] = s;
        }
    return out;
}

Vec6 end_forces(const Mat6& k, const Mat6& R, const Vec6& dep) {
    Vec6 loc{}, sol{};
    for (int i = 0; i < 6; ++i)
        for (int l = 0; l < 6; ++l) loc[i] += R[l * 6 + i] * dep[l];
    for (int i = 0; i < 6; ++i)
        for (int l = 0; l < 6; ++l) sol[i] += k[i * 6 + l] * loc[l];
    sol[2] = -sol[2], sol[3] = -sol[3], sol[4] = -sol[4];
    return sol;
}

}  // namespace brantel::frame
