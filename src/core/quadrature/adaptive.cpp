// The common driver of QAGSE and QAGIE: the two routines differ only in their rule (and so in
// the number of evaluations per rule), since QAGIE works on the image (0, 1] of its range.
#include <cfloat>
#include <cmath>
#include <limits>
#include <vector>

#include "quadrature/extrapolation.hpp"
#include "quadrature/quadpack.hpp"
#include "quadrature/rules.hpp"

namespace brantel::quadrature {
namespace {

// The rule on one range or on the two halves of a bisection, whose points the integrand gets
// in one batch.
using Rule = FunctionRef<void(std::span<const Range>, std::span<RuleResult>)>;

// Bisects the interval with the largest error estimate again and again, and extrapolates the
// sequence of total areas with qelg to speed up convergence at singularities. The answer is either
// the best extrapolated value or the plain sum over the intervals, whichever the closing tests
// prefer.
Result adaptive(Rule rule, double a, double b, int rule_evals, const Options& options) {
    constexpr double epmach = DBL_EPSILON;
    constexpr double uflow = DBL_MIN;
    constexpr double oflow = DBL_MAX;
    const double epsabs = options.epsabs;
    const double epsrel = options.epsrel;
    const int limit = options.limit;

    // Refused before the integrand is evaluated. A tiny `epsrel` matters only when `epsabs` gives
    // no positive tolerance.
    if (limit < 1 || (epsabs <= 0.0 && epsrel < std::fmax(50.0 * epmach, 0.5e-28))) return {.ier = 6};
    // Lists indexed from 1 like the original.
    std::vector<double> alist(limit + 1), blist(limit + 1), rlist(limit + 1), elist(limit + 1);
    std::vector<int> iord(limit + 1);
    double rlist2[53] = {};
    double res3la[4] = {};
    alist[1] = a;
    blist[1] = b;

    int ier = 0;
    int ierro = 0;
    // First approximation to the integral.
    RuleResult first;
    {
        const Range whole[1] = {{a, b}};
        rule(whole, {&first, 1});
    }
    double result = first.result;
    double abserr = first.abserr;
    const double defabs = first.resabs;
    const double dres = std::fabs(result);
    double errbnd = std::fmax(epsabs, epsrel * dres);
    int last = 1;
    rlist[1] = result;
    elist[1] = abserr;
    iord[1] = 1;
    // The error is already at rounding level relative to the integral of |f|, yet above the
    // request, so bisection could not help.
    if (abserr <= 100.0 * epmach * defabs && abserr > errbnd) ier = 2;
    if (limit == 1) ier = 1;
    // One rule for the whole range and two per bisection: 3 intervals come from 2 bisections,
    // hence 5 rules, or 105 evaluations at 21 points. It captures by reference and reports the
    // values current when called.
    auto finish = [&] { return Result{result, abserr, rule_evals * (2 * last - 1), last, ier}; };
    // An error equal to `resasc` is the estimate's cap rather than a measurement, so it does not
    // count as meeting the bound.
    if (ier != 0 || (abserr <= errbnd && abserr != first.resasc) || abserr == 0.0) return finish();

    rlist2[1] = result;
    double errmax = abserr;
    int maxerr = 1;
    double area = result;
    double errsum = abserr;
    // Marks that no extrapolation has been accepted yet; the closing tests look for this exact
    // value.
    abserr = oflow;
    int nrmax = 1;
    int nres = 0;
    int numrl2 = 2;
    int ktmin = 0;
    bool extrap = false;
    bool noext = false;
    int iroff1 = 0, iroff2 = 0, iroff3 = 0;
    // 1 means that |result| nearly equals the integral of |f|, so the integrand hardly changes
    // sign; -1 makes the divergence test below more lenient.
    int ksgn = -1;
    if (dres >= (1.0 - 50.0 * epmach) * defabs) ksgn = 1;
    double small = 0.0, erlarg = 0.0, ertest = 0.0, correc = 0.0;

    // Sum adds up the interval results; Final starts from the extrapolated one and may still fall
    // back to Sum.
    enum class Exit { Sum, Final } exit = Exit::Final;
    for (last = 2; last <= limit; ++last) {
        // Bisect the subinterval with the nrmax-th largest error estimate.
        const double a1 = alist[maxerr];
        const double b1 = 0.5 * (alist[maxerr] + blist[maxerr]);
        const double a2 = b1;
        const double b2 = blist[maxerr];
        // Kept because qpsrt overwrites `errmax`, while the update of `erlarg` needs the error of
        // the interval just bisected.
        const double erlast = errmax;
        const Range halves[2] = {{a1, b1}, {a2, b2}};
        RuleResult results[2];
        rule(halves, results);
        const RuleResult& left = results[0];
        const RuleResult& right = results[1];
        const double area1 = left.result, error1 = left.abserr, defab1 = left.resasc;
        const double area2 = right.result, error2 = right.abserr, defab2 = right.resasc;

        // Improve the previous approximations and test for accuracy.
        const double area12 = area1 + area2;
        const double erro12 = error1 + error2;
        // The totals swap the parent's share for that of its halves, so this must precede the
        // overwriting of rlist[maxerr].
        errsum = errsum + erro12 - errmax;
        area = area + area12 - rlist[maxerr];
        if (!(defab1 == error1 || defab2 == error2)) {
            // Counts a bisection that hardly changed the value and did not cut the error by more
            // than 1%: a parent error of 1e-6 with halves totalling 9.95e-7 counts as a sign of
            // roundoff.
            if (!(std::fabs(rlist[maxerr] - area12) > 1.0e-5 * std::fabs(area12) || erro12 < 0.99 * errmax)) {
                if (extrap) ++iroff2;
                if (!extrap) ++iroff1;
            }
            if (last > 10 && erro12 > errmax) ++iroff3;
        }
        rlist[maxerr] = area1;
        rlist[last] = area2;
        errbnd = std::fmax(epsabs, epsrel * std::fabs(area));

        // Roundoff, subdivision limit, bad integrand behaviour at a point.
        if (iroff1 + iroff2 >= 10 || iroff3 >= 20) ier = 2;
        // Does not stop the loop: it skips the work on larger intervals below and adds `correc` to
        // the final error.
        if (iroff2 >= 5) ierro = 3;
        // A nonzero `ier` forces a break in this pass, so `last` never passes `limit` and the
        // 1-based lists stay in bounds.
        if (last == limit) ier = 1;
        // The ends can hardly be told from the midpoint: [1, 1 + 2e-14] already qualifies.
        if (std::fmax(std::fabs(a1), std::fabs(b2)) <=
            (1.0 + 100.0 * epmach) * (std::fabs(a2) + 1000.0 * uflow))
            ier = 4;

        // Append the newly created intervals to the list.
        if (error2 > error1) {
            // The half with the larger error takes the parent's slot, as qpsrt expects.
            // blist[maxerr] already holds b2, and rlist is rewritten because the left result was
            // stored there above.
            alist[maxerr] = a2;
            alist[last] = a1;
            blist[last] = b1;
            rlist[maxerr] = area2;
            rlist[last] = area1;
            elist[maxerr] = error2;
            elist[last] = error1;
        } else {
            alist[last] = a2;
            blist[maxerr] = b1;
            blist[last] = b2;
            elist[maxerr] = error1;
            elist[last] = error2;
        }
        // From here `maxerr` and `errmax` describe the interval to bisect next, while a1 to b2
        // still describe the one just split.
        qpsrt(limit, last, maxerr, errmax, elist.data(), iord.data(), nrmax);

        if (errsum <= errbnd) {
            exit = Exit::Sum;
            break;
        }
        if (ier != 0) break;
        if (last == 2) {
            // Lies between two bisection levels: on [0, 1] halves of 0.5 are larger than 0.375 and
            // quarters are not. Later halvings keep it between levels.
            small = std::fabs(b - a) * 0.375;
            erlarg = errsum;
            ertest = errbnd;
            rlist2[2] = area;
            continue;
        }
        if (noext) continue;
        // `erlarg` is the error over intervals longer than `small`: the parent leaves it, and the
        // halves return only if they are still longer.
        erlarg = erlarg - erlast;
        if (std::fabs(b1 - a1) > small) erlarg = erlarg + erro12;
        if (!extrap) {
            // Extrapolate only once the interval to bisect next is the smallest one.
            if (std::fabs(blist[maxerr] - alist[maxerr]) > small) continue;
            extrap = true;
            // Starts the search at the second largest error, passing over the small interval that
            // heads the list.
            nrmax = 2;
        }
        if (!(ierro == 3 || erlarg <= ertest)) {
            // The smallest interval has the largest error: before bisecting, decrease the
            // error over the larger intervals (erlarg) and extrapolate.
            const int id = nrmax;
            int jupbnd = last;
            // Past this point qpsrt keeps only part of the order: with limit 50 and last 40, the
            // first 13 entries.
            if (last > (2 + limit / 2)) jupbnd = limit + 3 - last;
            bool larger = false;
            // Leaves `nrmax`, `maxerr` and `errmax` on the first long interval found, which the
            // next pass bisects; if none is left, extrapolation follows.
            for (int k = id; k <= jupbnd; ++k) {
                maxerr = iord[nrmax];
                errmax = elist[maxerr];
                if (std::fabs(blist[maxerr] - alist[maxerr]) > small) {
                    larger = true;
                    break;
                }
                ++nrmax;
            }
            if (larger) continue;
        }
        // Perform extrapolation.
        ++numrl2;
        rlist2[numrl2] = area;
        double reseps = 0.0, abseps = 0.0;
        qelg(numrl2, rlist2, reseps, abseps, res3la, nres);
        ++ktmin;
        // `ktmin` counts extrapolations since the last improvement; the sixth in a row without one
        // gives up if the error is already far below `errsum`.
        if (ktmin > 5 && abserr < 1.0e-3 * errsum) ier = 5;
        if (!(abseps >= abserr)) {
            ktmin = 0;
            abserr = abseps;
            result = reseps;
            correc = erlarg;
            ertest = std::fmax(epsabs, epsrel * std::fabs(reseps));
            if (abserr <= ertest) break;
        }
        // Prepare bisection of the smallest interval.
        if (numrl2 == 1) noext = true;
        if (ier == 5) break;
        // Returns to the largest error and halves `small`, so that the next extrapolation waits
        // for one more level of bisection.
        maxerr = iord[1];
        errmax = elist[maxerr];
        nrmax = 1;
        extrap = false;
        small = small * 0.5;
        erlarg = errsum;
    }

    // Set the final result and error estimate.
    if (exit == Exit::Final) {
        if (abserr == oflow) {
            exit = Exit::Sum;
        } else if (ier + ierro != 0) {
            if (ierro == 3) abserr = abserr + correc;
            if (ier == 0) ier = 3;
            // Compares relative errors when both values are nonzero, absolute ones otherwise; the
            // less accurate estimate is dropped.
            if (result != 0.0 && area != 0.0) {
                if (abserr / std::fabs(result) > errsum / std::fabs(area)) exit = Exit::Sum;
            } else if (abserr > errsum) {
                exit = Exit::Sum;
            } else if (area == 0.0) {
                // Skips the divergence test, which divides by `area`.
                goto done;
            }
        }
        if (exit == Exit::Final) {
            // Test on divergence.
            if (!(ksgn == -1 && std::fmax(std::fabs(result), std::fabs(area)) <= defabs * 0.01)) {
                // An extrapolated 300 against an area of 2 gives a ratio of 150 and is reported as
                // divergence.
                if (0.01 > (result / area) || (result / area) > 100.0 || errsum > std::fabs(area)) ier = 6;
            }
        }
    }
    if (exit == Exit::Sum) {
        result = 0.0;
        // Summed afresh, since `area` carries the rounding of every running update.
        for (int k = 1; k <= last; ++k) result = result + rlist[k];
        abserr = errsum;
    }
done:
    // Closes the gap left by the internal code 3: 3 becomes 2 and divergence, 6, becomes 5.
    // Refused input returned earlier, so a caller sees 6 only for that.
    if (ier > 2) ier = ier - 1;
    return finish();
}

}  // namespace

Result qagse(BatchIntegrand f, double a, double b, const Options& options) {
    return adaptive([&](std::span<const Range> r, std::span<RuleResult> out) { qk21(f, r, out); }, a, b, 21,
                    options);
}

Result qagie(BatchIntegrand f, double bound, int inf, const Options& options) {
    // `inf` is 1 for (bound, +inf), -1 for (-inf, bound) and 2 for the whole line, where `bound`
    // is ignored and each point costs two evaluations, hence 30 instead of 15.
    const double boun = inf == 2 ? 0.0 : bound;
    return adaptive([&](std::span<const Range> r, std::span<RuleResult> out) { qk15i(f, boun, inf, r, out); },
                    0.0, 1.0, inf == 2 ? 30 : 15, options);
}

Result quad(Integrand f, double a, double b, const Options& options) {
    // Wraps the scalar integrand as a batch, evaluated in the order of the points, so both
    // overloads share one path.
    auto one_by_one = [&](std::span<const double> x, std::span<double> fx) {
        for (std::size_t i = 0; i < x.size(); ++i) fx[i] = f(x[i]);
    };
    return quad(BatchIntegrand(one_by_one), a, b, options);
}

Result quad(BatchIntegrand f, double a, double b, const Options& options) {
    constexpr double infinity = std::numeric_limits<double>::infinity();
    // Also covers two equal infinities, so below `lo` is never +infinity and `hi` never -infinity.
    if (a == b) return {};
    // Python's min and max: the first argument unless the second is strictly beyond it.
    const bool flip = b < a;
    const double lo = b < a ? b : a;
    const double hi = b > a ? b : a;
    Result r;
    if (hi != infinity && lo != -infinity) {
        r = qagse(f, lo, hi, options);
    } else if (hi == infinity && lo != -infinity) {
        r = qagie(f, lo, 1, options);
    } else if (hi == infinity && lo == -infinity) {
        r = qagie(f, 0.0, 2, options);
    } else {
        r = qagie(f, hi, -1, options);
    }
    // Limits of infinity and 0 are integrated as (0, inf) and negated here; the error estimate has
    // no sign to change.
    if (flip) r.value = -r.value;
    return r;
}

}  // namespace brantel::quadrature
