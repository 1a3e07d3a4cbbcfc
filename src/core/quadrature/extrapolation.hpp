// The bookkeeping of QUADPACK's adaptive drivers: the epsilon algorithm (QELG) and the
// ordered list of error estimates (QPSRT). Arrays are indexed from 1, as in the original,
// so that the index arithmetic can be held against it line by line.
#pragma once

namespace brantel::quadrature {

// Epsilon algorithm on the table epstab[1..n] (room for 52 entries past index 0); res3la[1..3]
// keeps the last three results, nres counts the calls. n may be reduced.
void qelg(int& n, double* epstab, double& result, double& abserr, double* res3la, int& nres);

// Keeps iord[1..] listing the subintervals by decreasing error estimate and selects the next
// one to bisect (maxerr, with its error ermax) at the nrmax-th place.
void qpsrt(int limit, int last, int& maxerr, double& ermax, const double* elist, int* iord, int& nrmax);

}  // namespace brantel::quadrature
