// The five cable functions. Numbers go through the interpreter's arithmetic (ints, floats and
// the numpy scalars that fsolve passes alike); plain floats take the double path, which gives
// the same bits.
#include <string>

#include "cable/catenary.hpp"
#include "common/errors.hpp"
#include "common/function.hpp"
#include "common/number.hpp"
#include "elements/cable/parts.hpp"

namespace brantel::cable_bind {

namespace {

// PyFloat_Check also accepts subclasses, so a numpy.float64 takes the double path, while an int or
// a numpy.float32 makes the whole call go through PyNum.
bool all_floats(std::initializer_list<py::handle> v) {
    for (py::handle h : v)
        if (!PyFloat_Check(h.ptr())) return false;
    return true;
}

py::object tension_of(py::handle s, py::handle H0, py::handle V0, py::handle q) {
    if (all_floats({s, H0, V0, q}))
        return py::float_(cable::tension<double>(PyFloat_AS_DOUBLE(s.ptr()), PyFloat_AS_DOUBLE(H0.ptr()),
                                                 PyFloat_AS_DOUBLE(V0.ptr()), PyFloat_AS_DOUBLE(q.ptr())));
    return cable::tension<PyNum>(PyNum(s), PyNum(H0), PyNum(V0), PyNum(q)).object();
}

// tension(s, H0, V0, q) through the module's name.
py::object tension_call(py::handle s, py::handle H0, py::handle V0, py::handle q) {
    // The name is looked up each time so that a script which rebinds tension also changes point().
    // While it still holds the function defined here, the Python call is skipped and the
    // arithmetic runs directly, which matters because quad evaluates the integrand many times.
    py::object f = names().tension.get();
    if (names().tension.is_native(f)) return tension_of(s, H0, V0, q);
    return f(s, H0, V0, q);
}

// One integrand of point(): dx (vertical = false) or dy, closed over the cable's data.
py::object integrand(py::handle module, bool vertical, py::object H0, py::object V0, py::object q,
                     py::object ES) {
    const char* name = vertical ? "dy" : "dx";
    // The closure copies its objects and so holds its own references to the cable's data, whatever
    // becomes of the caller's variables. The qualified name, such as point.<locals>.dx, is the one
    // a nested def would show.
    return make_function(
        name, std::string("point.<locals>.") + name, module.attr("__name__"), false, {param("s0")},
        [=](std::vector<py::object>& a) -> py::object {
            const py::object& s = a[0];
            py::object Ts = tension_call(s, H0, V0, q);
            // Ts is tested with the inputs because a rebound tension may return something other
            // than a float. One int among the data, such as ES = 1000, is enough to leave the
            // double path.
            if (all_floats({s, H0, V0, q, ES, Ts})) {
                const double T = PyFloat_AS_DOUBLE(Ts.ptr()), es = PyFloat_AS_DOUBLE(ES.ptr());
                if (T != 0 && es != 0) {  // else the interpreter's ZeroDivisionError below
                    const double h = PyFloat_AS_DOUBLE(H0.ptr()), v = PyFloat_AS_DOUBLE(V0.ptr()),
                                 w = PyFloat_AS_DOUBLE(q.ptr()), x = PyFloat_AS_DOUBLE(s.ptr());
                    return py::float_(vertical ? cable::dy<double>(x, v, w, T, es)
                                               : cable::dx<double>(h, T, es));
                }
            }
            return (vertical ? cable::dy<PyNum>(PyNum(s), PyNum(V0), PyNum(q), PyNum(Ts), PyNum(ES))
                             : cable::dx<PyNum>(PyNum(H0), PyNum(Ts), PyNum(ES)))
                .object();
        },
        nullptr);
}

// Integrates dx and dy separately along the unstressed cable, from the anchor at 0 to abscissa s0,
// and returns a fresh list [X, Y]. Each evaluation of either integrand asks for the tension again.
py::object point(py::handle module, py::object s0, py::object H0, py::object V0, py::object q,
                 py::object ES) {
    py::object quad = names().scipy.get().attr("integrate").attr("quad");
    // quad returns the integral followed by an error estimate; only the integral is kept.
    py::object X = quad(integrand(module, false, H0, V0, q, ES), 0, s0)[py::int_(0)];
    py::object Y = quad(integrand(module, true, H0, V0, q, ES), 0, s0)[py::int_(0)];
    py::list result;
    result.append(X);
    result.append(Y);
    return result;
}

// xi, yi = point(...) through the module's name.
std::pair<PyNum, PyNum> point_call(py::handle L0, py::handle H0, py::handle V0, py::handle q, py::handle ES) {
    py::object r = names().point.get()(L0, H0, V0, q, ES);
    // A rebound point may return any iterable, so the result is unpacked as an assignment to two
    // names would be: three items raise "too many values to unpack (expected 2)", one item raises
    // the other message with "got 1".
    py::tuple xy(py::module_::import("builtins").attr("tuple")(r));
    if (xy.size() != 2)
        raise(PyExc_ValueError, xy.size() > 2 ? "too many values to unpack (expected 2)"
                                              : "not enough values to unpack (expected 2, got " +
                                                    std::to_string(xy.size()) + ")");
    return {PyNum(xy[0]), PyNum(xy[1])};
}

// The residual tominimize(a) that `owner` hands to fsolve, a local function of it.
py::object tominimize(py::handle module, const std::string& owner, Body body) {
    // The function takes the single argument a, the vector of unknowns that fsolve varies; body
    // receives it as the first entry of its argument vector, hence the a[0][i] in the residuals
    // below.
    return make_function("tominimize", owner + ".<locals>.tominimize", module.attr("__name__"), false,
                         {param("a")}, std::move(body), nullptr);
}

// [xi − x, yi − y]: how far the point that point() reaches lies from the other anchor.
py::list misses(const std::pair<PyNum, PyNum>& xy, py::handle x, py::handle y) {
    py::list r;
    r.append((xy.first - PyNum(x)).object());
    r.append((xy.second - PyNum(y)).object());
    return r;
}

// fsolve(func=residual, x0=guess); a solution that did not converge is an error, not a cable.
py::object solve(const char* function, const std::string& data, py::object residual, py::list guess) {
    // The guess fixes the number and the order of the unknowns, and the residual must return as
    // many values: two for tensionini, three for longvide.
    py::object fsolve = names().scipy.get().attr("optimize").attr("fsolve");
    // With full_output, fsolve returns the solution, a dictionary, a status and a message. Without
    // it a failure would be a mere warning and the last iterate would pass for a result.
    py::tuple out = fsolve(py::arg("func") = residual, py::arg("x0") = guess, py::arg("full_output") = true);
    // Status 1 is the only one that means convergence; for the others fsolve's message goes into
    // the error with the caller's data.
    if (py::int_(out[2]).cast<long>() != 1)
        raise(PyExc_RuntimeError, std::string(function) + " : pas de solution pour " + data +
                                      " (fsolve : " + py::str(out[3]).cast<std::string>() + ")");
    return out[0];
}

// Joins the data for the error text in the order given: L0 = 10 and x = 3 become "L0=10, x=3".
std::string data_text(std::initializer_list<std::pair<const char*, py::handle>> items) {
    std::string text;
    for (const auto& [name, v] : items) {
        if (!text.empty()) text += ", ";
        text += name;
        text += '=';
        text += py::str(v).cast<std::string>();
    }
    return text;
}

}  // namespace

void define_functions(py::module_& m) {
    // An owned reference, copied into the closures below: they run long after this function
    // returns and need the module for the __name__ of their local functions.
    py::object module = m;
    def_function(
        m, "tension", {param("s0"), param("H0"), param("V0"), param("q")},
        [](py::handle s0, py::handle H0, py::handle V0, py::handle q) { return tension_of(s0, H0, V0, q); },
        "Tension dans le câble en fonction de l'abscisse curviligne\n"
        "    sur le câble non tendu\n"
        "    s0 abscisse curviligne du câble non tendu\n"
        "    H0,V0 réactions horizontales et verticales (positives) de l'ancrage bas du câble\n"
        "    q poids linéique du câble\n"
        "    ");
    def_function(
        m, "point", {param("s0"), param("H0"), param("V0"), param("q"), param("ES")},
        [module](py::object s0, py::object H0, py::object V0, py::object q, py::object ES) {
            return point(module, s0, H0, V0, q, ES);
        },
        "Coordonnées du point d'un câble");
    def_function(
        m, "tensionini", {param("L0"), param("x"), param("y"), param("q"), param("ES")},
        [module](py::object L0, py::object x, py::object y, py::object q, py::object ES) {
            // L0 is fixed here, so the unknowns are a = [H0, V0], and the two coordinates that
            // point() must reach give the two equations.
            py::object residual =
                tominimize(module, "tensionini", [=](std::vector<py::object>& a) -> py::object {
                    return misses(point_call(L0, a[0][py::int_(0)], a[0][py::int_(1)], q, ES), x, y);
                });
            const PyNum Linit = cable::chord<PyNum>(PyNum(x), PyNum(y));
            py::list guess;
            guess.append(cable::guess_H0<PyNum>(PyNum(L0), Linit, PyNum(ES)).object());
            // The starting V0 is the weight of the whole cable, q times L0.
            guess.append((PyNum(q) * PyNum(L0)).object());
            return solve("tensionini", data_text({{"L0", L0}, {"x", x}, {"y", y}, {"q", q}, {"ES", ES}}),
                         residual, guess);
        },
        "Retourne la tension initiale [H0,V0] lorsque L0, x et y sont fixés");
    def_function(
        m, "longvide", {param("F0"), param("x"), param("y"), param("q"), param("ES")},
        [module](py::object F0, py::object x, py::object y, py::object q, py::object ES) {
            // The length is unknown too, so the two coordinates no longer suffice: the third
            // residual ties the reactions H0 and V0 to the imposed F0.
            py::object residual =
                tominimize(module, "longvide", [=](std::vector<py::object>& a) -> py::object {
                    py::object L0 = a[0][py::int_(0)], H0 = a[0][py::int_(1)], V0 = a[0][py::int_(2)];
                    py::list r = misses(point_call(L0, H0, V0, q, ES), x, y);
                    r.append((cable::chord<PyNum>(PyNum(H0), PyNum(V0)) - PyNum(F0)).object());
                    return r;
                });
            const PyNum Linit = cable::chord<PyNum>(PyNum(x), PyNum(y));
            py::list guess;
            // Same order as the residual reads them, L0, H0, V0. The length starts at the straight
            // line between the anchors, and F0 is shared out between the two reactions using x and
            // y.
            guess.append(Linit.object());
            guess.append(cable::guess_along_chord<PyNum>(PyNum(F0), PyNum(x), Linit).object());
            guess.append(cable::guess_along_chord<PyNum>(PyNum(F0), PyNum(y), Linit).object());
            return solve("longvide", data_text({{"F0", F0}, {"x", x}, {"y", y}, {"q", q}, {"ES", ES}}),
                         residual, guess);
        },
        "Retourne la longueur à vide et la tension initiale [LO,H0,V0] lorsque F0, x et y sont fixés\n"
        "    F0 est la tension initiale à l'ancrage A");
    def_function(
        m, "tensionfin", {param("L0"), param("H0"), param("V0"), param("q")},
        [](py::object L0, py::object H0, py::object V0, py::object q) {
            py::list r;
            r.append(H0);
            // Nothing is solved here: H0 is handed back as it came, and the vertical reaction
            // grows by the cable's weight. With H0 = 7, V0 = 5, q = 2 and L0 = 10 the result is
            // [7, 25].
            r.append((PyNum(V0) + PyNum(q) * PyNum(L0)).object());
            return r;
        },
        "Retourne les réactions à l'autre extrémité");
}

}  // namespace brantel::cable_bind
