/*
 * Applies a Gauss-Kronrod pair to one or two ranges with a single call of the integrand. For each
 * rule one function lays out the abscissae and another turns the values into sums; apply joins
 * them, first collecting the points of all ranges, then calling f once, then summing range by
 * range. The two functions of a rule share no data but the slot order of x and fx, so a change of
 * order in one must be made in the other. Nothing is kept between calls.
 */
#include "quadrature/rules.hpp"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace brantel::quadrature {
namespace {

constexpr double epmach = DBL_EPSILON;
constexpr double uflow = DBL_MIN;

// Scales the raw Gauss-Kronrod difference into QUADPACK's error estimate.
double rule_error(double resk, double resg, double hlgth, double resabs, double resasc) {
    // The Kronrod and Gauss sums share their points, so their difference costs no further
    // evaluation. It is scaled by resasc: with resasc = 1, a difference of 1e-6 becomes
    // (2e-4)^1.5, about 2.8e-6, while from 0.005 upwards the estimate is capped at resasc itself.
    double abserr = std::fabs((resk - resg) * hlgth);
    if (resasc != 0.0 && abserr != 0.0)
        abserr = resasc * std::fmin(1.0, std::pow(200.0 * abserr / resasc, 1.5));
    // No estimate may fall below 50 rounding units of the integral of |f|. The test skips this
    // floor where the product would drop to the underflow threshold.
    if (resabs > uflow / (50.0 * epmach)) abserr = std::fmax((epmach * 50.0) * resabs, abserr);
    return abserr;
}

// 21-point Kronrod abscissae (the even ones are the 10-point Gauss abscissae) and weights.
constexpr double xgk21[11] = {0.995657163025808080735527280689003, 0.973906528517171720077964012084452,
                              0.930157491355708226001207180059508, 0.865063366688984510732096688423493,
                              0.780817726586416897063717578345042, 0.679409568299024406234327365114874,
                              0.562757134668604683339000099272694, 0.433395394129247190799265943165784,
                              0.294392862701460198131126603103866, 0.148874338981631210884826001129720,
                              0.000000000000000000000000000000000};
// The weights belong to [-1, 1]: counting the centre once and the others twice they add up to 2,
// so f = 1 gives 2 * hlgth = b - a.
constexpr double wgk21[11] = {0.011694638867371874278064396062192, 0.032558162307964727478818972459390,
                              0.054755896574351996031381300244580, 0.075039674810919952767043140916190,
                              0.093125454583697605535065465083366, 0.109387158802297641899210590325805,
                              0.123491976262065851077600525755430, 0.134709217311473325928054001771707,
                              0.142775938577060080797094273138717, 0.147739104901338491374841515972068,
                              0.149445554002916905664936468389821};
// Ordered as the first five entries of pair_order, from the outermost Gauss pair inwards, and not
// by the places of xgk21.
constexpr double wg10[5] = {0.066671344308688137593568809893332, 0.149451349150580593145776339657697,
                            0.219086362515982043995534934228163, 0.269266719309996355091226921569469,
                            0.295524224714752870173892994651338};

// 15-point Kronrod abscissae and weights, with the 7-point Gauss weights at the same places.
constexpr double xgk15[8] = {0.991455371120812639206854697526329, 0.949107912342758524526189684047851,
                             0.864864423359769072789712788640926, 0.741531185599394439863864773280788,
                             0.586087235467691130294144845693013, 0.405845151377397166906606412076961,
                             0.207784955007898467600689403773245, 0.000000000000000000000000000000000};
constexpr double wgk15[8] = {0.022935322010529224963732008058970, 0.063092092629978553290700663189204,
                             0.104790010322250183839876322541518, 0.140653259715525918745189590510238,
                             0.169004726639267902826583426598550, 0.190350578064785409913256402421014,
                             0.204432940075298892414161999234649, 0.209482141084727828012999174891714};
// Zeros stand at the Kronrod-only places, so one loop index serves both sums. The last entry is
// the centre, which is a Gauss point here but not in the 10-point rule.
constexpr double wg15[8] = {
    0.0, 0.129484966168869693270611432679082, 0.0, 0.279705391489276667901467771423780,
    0.0, 0.381830050505118944950369775488975, 0.0, 0.417959183673469387755102040816327};

}  // namespace

namespace {

constexpr int pair_order[10] = {1, 3, 5, 7, 9, 0, 2, 4, 6, 8};  // Gauss pairs, then Kronrod pairs

// The 21 abscissae on [a, b] in QUADPACK's evaluation order: centre, Gauss pairs, Kronrod pairs.
void qk21_points(double a, double b, double* x) {
    const double centr = 0.5 * (a + b);
    const double hlgth = 0.5 * (b - a);
    x[0] = centr;
    for (int k = 0; k < 10; ++k) {
        // Pair k fills slots 1 + 2k and 2 + 2k, lower point first. On [0, 2], k = 0 takes abscissa
        // 0.9739 and gives x[1] = 0.0261 and x[2] = 1.9739.
        const double absc = hlgth * xgk21[pair_order[k]];
        x[1 + 2 * k] = centr - absc;
        x[2 + 2 * k] = centr + absc;
    }
}

// The rule's sums from the values at those points, formed as QUADPACK forms them.
RuleResult qk21_sums(double a, double b, const double* fx) {
    double fv1[10], fv2[10];
    const double hlgth = 0.5 * (b - a);
    // The integral keeps the sign of hlgth, while resabs and resasc need its magnitude to stay
    // non-negative when b < a.
    const double dhlgth = std::fabs(hlgth);
    double resg = 0.0;
    const double fc = fx[0];
    double resk = wgk21[10] * fc;
    double resabs = std::fabs(resk);
    for (int k = 0; k < 10; ++k) {
        const int j = pair_order[k];
        const double fval1 = fx[1 + 2 * k];
        const double fval2 = fx[2 + 2 * k];
        // Values are stored by abscissa index because resasc needs the mean, known only once the
        // Kronrod sum is complete.
        fv1[j] = fval1;
        fv2[j] = fval2;
        const double fsum = fval1 + fval2;
        resk = resk + wgk21[j] * fsum;
        resabs = resabs + wgk21[j] * (std::fabs(fval1) + std::fabs(fval2));
        if (k < 5) resg = resg + wg10[k] * fsum;
    }
    // resk approximates an integral over a length of 2, so half of it is the mean of f.
    const double reskh = resk * 0.5;
    double resasc = wgk21[10] * std::fabs(fc - reskh);
    for (int j = 0; j < 10; ++j)
        resasc = resasc + wgk21[j] * (std::fabs(fv1[j] - reskh) + std::fabs(fv2[j] - reskh));
    resabs = resabs * dhlgth;
    resasc = resasc * dhlgth;
    return {resk * hlgth, rule_error(resk, resg, hlgth, resabs, resasc), resabs, resasc};
}

// The image of t in (0, 1] on the range of the integrand.
double qk15i_image(double boun, int inf, double t) {
    // Turns inf = 2 into a step towards +inf and leaves 1 and -1 as they are. With boun = 0 and
    // inf = 1, t = 1 maps to 0 and t = 0.25 to 3.
    const double dinf = static_cast<double>(std::min(1, inf));
    return boun + dinf * (1.0 - t) / t;
}

// The points of QK15I on [a, b] in QUADPACK's evaluation order: the centre's image (and its
// mirror on the whole line), then for each pair its two images (and their mirrors).
int qk15i_points(double boun, int inf, double a, double b, double* x) {
    const double centr = 0.5 * (a + b);
    const double hlgth = 0.5 * (b - a);
    const bool both = inf == 2;
    int m = 0;
    const double tabsc0 = qk15i_image(boun, inf, centr);
    x[m++] = tabsc0;
    // The mirror is taken about 0, so the two halves cover the whole line once only if boun is 0.
    if (both) x[m++] = -tabsc0;
    for (int j = 0; j < 7; ++j) {
        const double absc = hlgth * xgk15[j];
        // The outermost abscissa stays below 1, so t = 0 is not reached even when a = 0: on [0, 1]
        // the smallest t is about 0.0043, whose image is about 233 from boun.
        const double tabsc1 = qk15i_image(boun, inf, centr - absc);
        const double tabsc2 = qk15i_image(boun, inf, centr + absc);
        x[m++] = tabsc1;
        x[m++] = tabsc2;
        if (both) {
            x[m++] = -tabsc1;
            x[m++] = -tabsc2;
        }
    }
    return m;
}

RuleResult qk15i_sums(int inf, double a, double b, const double* fx) {
    double fv1[7], fv2[7];
    const double centr = 0.5 * (a + b);
    const double hlgth = 0.5 * (b - a);
    const bool both = inf == 2;
    const int per = both ? 2 : 1;
    double fval0 = fx[0];
    if (both) fval0 = fval0 + fx[1];
    // The substitution brings in a factor 1/t². Dividing twice avoids forming t * t, which could
    // underflow for a very small t.
    const double fc = (fval0 / centr) / centr;
    double resg = wg15[7] * fc;
    double resk = wgk15[7] * fc;
    double resabs = std::fabs(resk);
    for (int j = 0; j < 7; ++j) {
        const double absc = hlgth * xgk15[j];
        const double absc1 = centr - absc;
        const double absc2 = centr + absc;
        // The centre takes per slots and each pair 2 * per. For j = 1 the values start at 3 on a
        // half line and at 6 on the whole line, where slots 6 and 7 hold the two images and 8 and
        // 9 their mirrors.
        const int at = per + 2 * per * j;
        double fval1 = fx[at];
        double fval2 = fx[at + 1];
        if (both) fval1 = fval1 + fx[at + 2];
        if (both) fval2 = fval2 + fx[at + 3];
        fval1 = (fval1 / absc1) / absc1;
        fval2 = (fval2 / absc2) / absc2;
        fv1[j] = fval1;
        fv2[j] = fval2;
        const double fsum = fval1 + fval2;
        resg = resg + wg15[j] * fsum;
        resk = resk + wgk15[j] * fsum;
        resabs = resabs + wgk15[j] * (std::fabs(fval1) + std::fabs(fval2));
    }
    const double reskh = resk * 0.5;
    double resasc = wgk15[7] * std::fabs(fc - reskh);
    for (int j = 0; j < 7; ++j)
        resasc = resasc + wgk15[j] * (std::fabs(fv1[j] - reskh) + std::fabs(fv2[j] - reskh));
    // Unlike qk21_sums, this multiplies by hlgth without taking its magnitude, so a must not
    // exceed b.
    resasc = resasc * hlgth;
    resabs = resabs * hlgth;
    return {resk * hlgth, rule_error(resk, resg, hlgth, resabs, resasc), resabs, resasc};
}

// The rule on every range, all points handed to f in one batch, range after range.
template <class Points, class Sums>
void apply(BatchIntegrand f, std::span<const Range> ranges, std::span<RuleResult> out, Points&& points,
           Sums&& sums) {
    // Sized for the largest case, 15 points and their mirrors on each range. The arrays start
    // uninitialised, so f has to fill every value it is given room for.
    double x[max_ranges * 30], fx[max_ranges * 30];
    int start[max_ranges + 1] = {0};
    // Each start is the sum of the counts before it: two halves under the 21-point rule give 0,
    // 21, 42. More than max_ranges ranges would overrun these arrays.
    for (std::size_t r = 0; r < ranges.size(); ++r) start[r + 1] = start[r] + points(ranges[r], x + start[r]);
    const auto total = static_cast<std::size_t>(start[ranges.size()]);
    f({x, total}, {fx, total});
    for (std::size_t r = 0; r < ranges.size(); ++r) out[r] = sums(ranges[r], fx + start[r]);
}

}  // namespace

void qk21(BatchIntegrand f, std::span<const Range> ranges, std::span<RuleResult> out) {
    apply(
        f, ranges, out,
        [](const Range& r, double* x) {
            qk21_points(r.a, r.b, x);
            // The count places the next range's points directly behind these.
            return 21;
        },
        [](const Range& r, const double* fx) { return qk21_sums(r.a, r.b, fx); });
}

void qk15i(BatchIntegrand f, double boun, int inf, std::span<const Range> ranges, std::span<RuleResult> out) {
    // The lambdas capture by reference, which holds because apply runs them before it returns.
    // Only the points need boun; the sums depend on t and on whether mirrors are present.
    apply(
        f, ranges, out, [&](const Range& r, double* x) { return qk15i_points(boun, inf, r.a, r.b, x); },
        [&](const Range& r, const double* fx) { return qk15i_sums(inf, r.a, r.b, fx); });
}

}  // namespace brantel::quadrature
