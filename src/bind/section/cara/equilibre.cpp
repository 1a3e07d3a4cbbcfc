// equilibre: the resultants (N, Mx, My) of a strain plane, summed edge by edge from int_seg.
//
// When int_seg is still the integration module's own and every law list is one of lois's,
// the whole sum runs in the core; the interpreter-level walk below is the reference it
// reproduces bit for bit, and the path taken for everything else (a rebound int_seg, other
// laws, other containers, verbose output, a law that would raise).
#include "common/compare.hpp"
#include "common/function.hpp"
#include "common/number.hpp"
#include "laws/law.hpp"
#include "section/cara/cara.hpp"
#include "section/cara/native_section.hpp"

namespace brantel::cara {

namespace {

// The truth of `verbose` when asking it runs no code of the caller's.
std::optional<bool> plain_truth(py::handle v) {
    PyObject* o = v.ptr();
    if (o == Py_False || o == Py_None) return false;
    if (o == Py_True) return true;
    return std::nullopt;
}

py::object native_equilibre(py::handle courby, py::handle courbx, py::handle epsm, py::handle toles,
                            py::handle lois) {
    auto cy = plain_number(courby), cx = plain_number(courbx), e = plain_number(epsm);
    if (!cy || !cx || !e) return {};
    // Read afresh at every call (the caller's lists may have changed), into storage kept from
    // the previous call; a call that would find it in use (from a finalizer run by the first
    // read of a law type, say) takes storage of its own.
    thread_local section::Section kept;
    thread_local bool kept_in_use = false;
    section::Section own;
    section::Section& sec = kept_in_use ? own : kept;
    const bool using_kept = &sec == &kept;
    if (using_kept) kept_in_use = true;
    struct Release {
        bool active;
        ~Release() {
            if (active) kept_in_use = false;
        }
    } release{using_kept};
    if (!read_section(toles, lois, sec)) return {};
    try {
        section::Resultants r = sec.resultants({*cy, *cx, *e});
        if (r.edges == 0) return py::make_tuple(0, 0, 0);
        return py::make_tuple(r.sums.n, r.sums.mx, r.sums.my);
    } catch (const laws::Fault&) {
        return {};
    }
}

// The walk as written: zip of contours and law lists, int_seg looked up for every edge, plain
// successive sums with the interpreter's addition, a printed line per edge when verbose.
py::object walk(py::handle courby, py::handle courbx, py::handle epsm, py::handle toles, py::handle lois,
                py::handle verbose) {
    PyNum N(0), Mx(0), My(0);
    py::list defo;
    defo.append(courby);
    defo.append(courbx);
    defo.append(epsm);
    py::iterator contours = py::iter(toles);
    py::iterator laws = py::iter(lois);
    while (true) {
        py::object pts = py::reinterpret_steal<py::object>(PyIter_Next(contours.ptr()));
        if (!pts) break;
        py::object loi = py::reinterpret_steal<py::object>(PyIter_Next(laws.ptr()));
        if (!loi) break;
        const Py_ssize_t len = PyObject_Length(pts.ptr());
        if (len < 0) throw py::error_already_set();
        for (Py_ssize_t i = 0; i + 1 < len; ++i) {
            py::object int_seg = names().int_seg.get();
            py::object tmp = int_seg(pts[py::int_(i)], pts[py::int_(i + 1)], defo, loi);
            PyNum a(py::object(tmp[py::int_(0)])), b(py::object(tmp[py::int_(1)])),
                c(py::object(tmp[py::int_(2)]));
            PyNum n = N + a, mx = Mx + b, my = My + c;
            N = n;
            Mx = mx;
            My = my;
            if (py_truth(verbose)) {
                py::list line;
                line.append(N.object());
                line.append(Mx.object());
                line.append(My.object());
                py::print(line);
            }
        }
    }
    if (PyErr_Occurred()) throw py::error_already_set();
    return py::make_tuple(N.object(), Mx.object(), My.object());
}

}  // namespace

py::object equilibre(py::handle courby, py::handle courbx, py::handle epsm, py::handle toles, py::handle lois,
                     py::handle verbose) {
    if (plain_truth(verbose) == std::optional<bool>(false) && names().int_seg.still_native()) {
        py::object r = native_equilibre(courby, courbx, epsm, toles, lois);
        if (r) return r;
    }
    return walk(courby, courbx, epsm, toles, lois, verbose);
}

void bind_equilibre(py::module_& m) {
    def_function(m, "equilibre",
                 {param("courby"), param("courbx"), param("epsm"), param("toles"), param("lois"),
                  param("verbose", false)},
                 [](py::object courby, py::object courbx, py::object epsm, py::object toles, py::object lois,
                    py::object verbose) { return equilibre(courby, courbx, epsm, toles, lois, verbose); });
}

}  // namespace brantel::cara
