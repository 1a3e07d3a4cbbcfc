#include "beam/stresses.hpp"

namespace brantel::beam {

Column fibre_stress(const Column& M, const Column& F, const Column& e, const Column& y, bool bottom,
                    const Column& I, const Column& B) {
    Column s(M.size());
    for (std::size_t r = 0; r < s.size(); ++r) {
        const double yr = bottom ? -y[r] : y[r];
        s[r] = (M[r] + F[r] * e[r]) * yr / I[r] + F[r] / B[r];
    }
    return s;
}

Column plus(const Column& a, const Column& b) {
    Column s(a.size());
    for (std::size_t r = 0; r < s.size(); ++r) s[r] = a[r] + b[r];
    return s;
}

Column minus(const Column& a, const Column& b) {
    Column s(a.size());
    for (std::size_t r = 0; r < s.size(); ++r) s[r] = a[r] - b[r];
    return s;
}

Column negate(const Column& a) {
    Column s(a.size());
    for (std::size_t r = 0; r < s.size(); ++r) s[r] = -a[r];
    return s;
}

}  // namespace brantel::beam
