/*
 * Extrapolates a sequence of integral approximations and ranks subintervals by error, two separate
 * steps of an adaptive integration loop. qelg reads the newest approximation at epstab[n],
 * rebuilds one diagonal of the table in place and returns its best value with an error estimate.
 * qpsrt inserts both halves of the last bisection into iord and picks the next interval. Table,
 * past results, counters and order all live with the caller, which carries them from call to call.
 */
#include "quadrature/extrapolation.hpp"

#include <cfloat>
#include <cmath>

namespace brantel::quadrature {

void qelg(int& n, double* epstab, double& result, double& abserr, double* res3la, int& nres) {
    constexpr double epmach = DBL_EPSILON;
    constexpr double oflow = DBL_MAX;
    constexpr int limexp = 50;
    ++nres;
    abserr = oflow;
    result = epstab[n];
    // Extrapolation needs three elements; with fewer, the newest comes back with an error of
    // DBL_MAX, though nres has already counted the call.
    if (n < 3) {
        abserr = std::fmax(abserr, 5.0 * epmach * std::fabs(result));
        return;
    }
    // The newest element moves up two places and DBL_MAX fills its old one, so the first pass gets
    // a 1/delta1 of practically zero. Later passes find the previous pass's res at k1 + 2.
    epstab[n + 2] = epstab[n];
    const int newelm = (n - 1) / 2;
    epstab[n] = oflow;
    const int num = n;
    int k1 = n;
    for (int i = 1; i <= newelm; ++i) {
        const int k2 = k1 - 1;
        const int k3 = k1 - 2;
        double res = epstab[k1 + 2];
        const double e0 = epstab[k3];
        const double e1 = epstab[k2];
        const double e2 = res;
        const double e1abs = std::fabs(e1);
        const double delta2 = e2 - e1;
        const double err2 = std::fabs(delta2);
        const double tol2 = std::fmax(std::fabs(e2), e1abs) * epmach;
        const double delta3 = e1 - e0;
        const double err3 = std::fabs(delta3);
        const double tol3 = std::fmax(e1abs, std::fabs(e0)) * epmach;
        if (!(err2 > tol2 || err3 > tol3)) {
            // e0, e1 and e2 agree to machine accuracy: convergence is assumed.
            result = res;
            abserr = err2 + err3;
            abserr = std::fmax(abserr, 5.0 * epmach * std::fabs(result));
            return;
        }
        const double e3 = epstab[k1];
        epstab[k1] = e1;
        const double delta1 = e1 - e3;
        const double err1 = std::fabs(delta1);
        const double tol1 = std::fmax(e1abs, std::fabs(e3)) * epmach;
        // Two elements very close to each other, or irregular behaviour: the table is cut.
        if (err1 <= tol1 || err2 <= tol2 || err3 <= tol3) {
            n = i + i - 1;
            break;
        }
        // For 1, 1.5, 1.75 the first pass has delta3 = 0.5 and delta2 = 0.25, so ss = 4 - 2 = 2
        // and res = 1.5 + 1/2 = 2, the limit of that geometric sequence.
        const double ss = 1.0 / delta1 + 1.0 / delta2 - 1.0 / delta3;
        const double epsinf = std::fabs(ss * e1);
        // At or below this bound the correction 1/ss is at least 10000 times |e1|.
        if (!(epsinf > 1.0e-4)) {
            n = i + i - 1;
            break;
        }
        res = e1 + 1.0 / ss;
        epstab[k1] = res;
        k1 = k1 - 2;
        const double error = err2 + std::fabs(res - e2) + err3;
        if (error > abserr) continue;
        abserr = error;
        result = res;
    }
    // Shift the table.
    if (n == limexp) n = 2 * (limexp / 2) - 1;
    // The new diagonal sits on places of num's parity: for num = 3, entry 3 moves to 1 and entry 5
    // to 3.
    int ib = ((num / 2) * 2 == num) ? 2 : 1;
    const int ie = newelm + 1;
    for (int i = 1; i <= ie; ++i) {
        const int ib2 = ib + 2;
        epstab[ib] = epstab[ib2];
        ib = ib2;
    }
    // Only the last n entries survive a cut: num = 5 with n = 3 copies 3..5 to 1..3.
    if (num != n) {
        int indx = num - n + 1;
        for (int i = 1; i <= n; ++i) {
            epstab[i] = epstab[indx];
            ++indx;
        }
    }
    if (nres < 4) {
        res3la[nres] = result;
        abserr = oflow;
    } else {
        abserr = std::fabs(result - res3la[3]) + std::fabs(result - res3la[2]) + std::fabs(result - res3la[1]);
        res3la[1] = res3la[2];
        res3la[2] = res3la[3];
        res3la[3] = result;
    }
    abserr = std::fmax(abserr, 5.0 * epmach * std::fabs(result));
}

void qpsrt(int limit, int last, int& maxerr, double& ermax, const double* elist, int* iord, int& nrmax) {
    if (last <= 2) {
        // The two errors are not compared here, so elist[1] must already be the larger.
        iord[1] = 1;
        iord[2] = 2;
    } else {
        const double errmax = elist[maxerr];
        // After a difficult bisection the new larger error may rank above the nrmax-th place.
        if (nrmax != 1) {
            const int ido = nrmax - 1;
            for (int i = 1; i <= ido; ++i) {
                const int isucc = iord[nrmax - 1];
                if (errmax <= elist[isucc]) break;
                iord[nrmax] = isucc;
                --nrmax;
            }
        }
        // Only as many places are kept in order as there are bisections left.
        int jupbn = last;
        // With limit = 50, last = 27 still orders 27 places, last = 28 only 25.
        if (last > (limit / 2 + 2)) jupbn = limit + 3 - last;
        const double errmin = elist[last];
        const int jbnd = jupbn - 1;
        const int ibeg = nrmax + 1;
        int i = ibeg;
        bool inserted = false;
        for (; i <= jbnd; ++i) {
            const int isucc = iord[i];
            if (errmax >= elist[isucc]) {
                inserted = true;
                break;
            }
            iord[i - 1] = isucc;
        }
        if (!inserted) {
            iord[jbnd] = maxerr;
            iord[jupbn] = last;
        } else {
            // Insert errmin by traversing the list bottom-up.
            iord[i - 1] = maxerr;
            // errmin goes in from the bottom, which relies on it not exceeding errmax.
            int k = jbnd;
            bool placed = false;
            for (int j = i; j <= jbnd; ++j) {
                const int isucc = iord[k];
                if (errmin < elist[isucc]) {
                    iord[k + 1] = last;
                    placed = true;
                    break;
                }
                iord[k + 1] = isucc;
                --k;
            }
            if (!placed) iord[i] = last;
        }
    }
    maxerr = iord[nrmax];
    ermax = elist[maxerr];
}

}  // namespace brantel::quadrature
