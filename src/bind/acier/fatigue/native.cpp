/*
 * Turns the Python objects given to the damage integrals into float-only models that can be
 * evaluated without the interpreter. Each object converter checks the exact type and the method
 * first, then reads the attributes, and lets the result through only when plain accepts every
 * number it needs. A refusal at any of these stages, or a Python exception caught on the way,
 * comes back as an empty optional. Everything here works on Python objects, so it must run while
 * the GIL is held.
 */
#include "acier/fatigue/native.hpp"

#include <array>

#include "acier/fatigue/state.hpp"
#include "common/pyclass.hpp"
#include "common/sequence.hpp"

namespace brantel::acier {
namespace {

// The type is compared by identity, so an instance of a subclass is refused even when it inherits
// the method unchanged. Reading the method may throw, which is why callers keep this call inside
// their try block.
bool is_instance_using(py::handle obj, py::handle cls, const char* method, py::handle function) {
    if (reinterpret_cast<PyObject*>(Py_TYPE(obj.ptr())) != cls.ptr()) return false;
    return is_bound(obj.attr(method), function);
}

// Every value plain, or nothing.
template <class... O>
std::optional<std::array<Strict, sizeof...(O)>> plain(const O&... objects) {
    std::array<Strict, sizeof...(O)> values;
    size_t k = 0;
    for (py::handle h : {py::handle(objects)...}) {
        const std::optional<double> v = plain_value(h);
        if (!v) return std::nullopt;
        values[k++] = *v;
    }
    return values;
}

}  // namespace

std::optional<NativeLaw> native_law(py::handle etendue) {
    const FatigueState& st = state();
    try {
        NativeLaw law;
        if (is_instance_using(etendue, st.Dirlik, "p", st.dirlik_p)) {
            py::object mo = etendue.attr("moments");
            if (!plain_sequence(mo) || py::len(mo) != 5) return std::nullopt;
            // Index 3 is never read, though the length must still be 5.
            py::object m0 = mo[py::int_(0)], m1 = mo[py::int_(1)], m2 = mo[py::int_(2)], m4 = mo[py::int_(4)];
            // The constants as the interpreter forms them from whatever numbers the moments are.
            const auto s = fatigue::DirlikShape<PyNum>::make(m0, m1, m2, m4);
            // m0 goes through the same check as the five constants because the density stores it
            // beside them.
            const auto v = plain(s.D1.object(), s.D2.object(), s.D3.object(), s.Q.object(), s.R.object(), m0);
            if (!v) return std::nullopt;
            const auto& [D1, D2, D3, Q, R, M0] = *v;
            law.dirlik = fatigue::DirlikDensity<Strict, StrictMath>{{D1, D2, D3, Q, R}, M0, {}};
        } else if (is_instance_using(etendue, st.Holmes, "p", st.holmes_p)) {
            const py::object lam = etendue.attr("lam");
            const auto v = plain(lam);
            if (!v) return std::nullopt;
            law.narrow = fatigue::NarrowBandDensity<Strict, StrictMath>{(*v)[0], {}};
        } else if (is_instance_using(etendue, st.Bendat, "p", st.bendat_p)) {
            law.narrow = fatigue::NarrowBandDensity<Strict, StrictMath>{std::nullopt, {}};
        } else {
            // Any other object leaves here, so a returned law holds exactly one density;
            // NativeLaw::visit relies on this when it dereferences narrow.
            return std::nullopt;
        }
        const py::object rate = etendue.attr("n");
        const auto n = plain(rate);
        if (!n) return std::nullopt;
        law.n = (*n)[0];
        return law;
    } catch (py::error_already_set&) {
        return std::nullopt;
    }
}

std::optional<fatigue::SNCurve<Strict>> native_curve(py::handle detail) {
    const FatigueState& st = state();
    try {
        if (!is_instance_using(detail, st.Detail, "wohler", st.wohler)) return std::nullopt;
        const py::object m1 = detail.attr("m1"), m2 = detail.attr("m2"), DSC = detail.attr("DSC");
        const py::object Nc = detail.attr("Nc"), Nd = detail.attr("Nd"), Nl = detail.attr("Nl");
        // The constants are formed with Python numbers and converted only once finished, so
        // integer attributes are combined as the interpreter would combine them.
        const auto c = fatigue::SNCurve<PyNum>::make(m1, m2, DSC, Nc, Nd, Nl);
        const auto v = plain(c.m1.object(), c.m2.object(), c.C1.object(), c.DSD.object(), c.C2.object(),
                             c.DSL.object());
        if (!v) return std::nullopt;
        const auto& [e1, e2, C1, DSD, C2, DSL] = *v;
        return fatigue::SNCurve<Strict>{e1, e2, C1, DSD, C2, DSL};
    } catch (py::error_already_set&) {
        return std::nullopt;
    }
}

std::optional<fatigue::Weibull<Strict, StrictMath>> native_wind(py::handle vent) {
    const FatigueState& st = state();
    try {
        if (!is_instance_using(vent, st.Ventm, "p", st.ventm_p)) return std::nullopt;
        const py::object A = vent.attr("A"), k = vent.attr("k");
        const auto v = plain(A, k);
        if (!v) return std::nullopt;
        return fatigue::Weibull<Strict, StrictMath>{(*v)[0], (*v)[1], {}};
    } catch (py::error_already_set&) {
        return std::nullopt;
    }
}

std::optional<std::optional<double>> native_bound(py::handle borne) {
    const std::optional<double> v = plain_value(borne);
    if (!v) return std::nullopt;
    // Zero or a negative number gives a filled outer optional with an empty inner one: 0 means
    // infinity, 150 gives 150. A bare nullopt here would instead say that the bound is not a plain
    // number.
    if (*v <= 0.0) return std::optional<double>();
    return std::optional<double>(*v);
}

}  // namespace brantel::acier
