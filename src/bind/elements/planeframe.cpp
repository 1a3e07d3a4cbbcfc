// brantel.elements.planeframe: the nodes and the Timoshenko beam of plane frame models.
#include <pybind11/numpy.h>

#include <cmath>
#include <cstdio>

#include "common/module.hpp"
#include "elements/planeframe/shared.hpp"

namespace py = pybind11;

namespace brantel::planeframe {

Names& names() {
    static Names n;
    return n;
}

const Keys& keys() {
    // The initialisers are positional, so their order must follow the fields of Keys: a swap would
    // compile and read the wrong attribute.
    static const Keys k{interned("point"), interned("repere"), interned("deg"), interned("ddls"),
                        interned("id"), interned("ndA"), interned("ndB"), interned("L"), interned("sol"),
                        interned("E"), interned("I"), interned("S"), interned("k"), interned("nu"),
                        interned("x"), interned("y"), interned("z"), interned("u"), interned("f"),
                        interned("ra"), interned("a"), interned("b"), interned("c"), interned("normer"),
                        interned("norme"), interned("kelem"), interned("kelem_geo"), interned("loc2GL"),
                        interned("rotation")};
    return k;
}

// The values of named follow the positional ones in one array, and keywords names those last
// entries in the same order, so it needs exactly one name per value. setDep passes no positional
// value and three named ones, with ("a", "b", "c").
py::object call(py::handle f, std::initializer_list<py::handle> positional,
                std::initializer_list<py::handle> named, py::handle keywords) {
    PyObject* args[8];  // the longest call passes three
    std::size_t n = 0;
    for (py::handle h : positional) args[n++] = h.ptr();
    for (py::handle h : named) args[n++] = h.ptr();
    PyObject* result = PyObject_Vectorcall(f.ptr(), args, positional.size(), keywords.ptr());
    if (!result) throw py::error_already_set();
    return py::reinterpret_steal<py::object>(result);
}

py::handle keyword_names(std::initializer_list<const char*> names) {
    py::tuple t(names.size());
    std::size_t k = 0;
    for (const char* name : names) t[k++] = interned(name);
    // The reference is given up and never dropped, so callers keep the handle in a static and
    // build each tuple once.
    return t.release();
}

double number(py::handle v) {
    if (py::isinstance<py::array>(v)) {
        py::array a = py::reinterpret_borrow<py::array>(v);
        // An array of one element counts as its element, whatever its shape: [[2.5]] gives 2.5. A
        // larger one goes on to the conversion below, which raises.
        if (a.size() == 1) return number(a.attr("item")());
    }
    // As "%e" reads a number: a text is not one, and the error is the interpreter's own.
    const double x = PyFloat_AsDouble(v.ptr());
    // -1.0 is also a legitimate value, so only a pending error makes it a failure.
    if (x == -1.0 && PyErr_Occurred()) throw py::error_already_set();
    return x;
}

std::string e12(double v) {
    if (std::isnan(v)) return "        +nan";  // the interpreter never writes a sign bit on nan
    char buf[64];
    // Twelve characters with the sign, to keep the report's columns aligned: 1500 gives
    // "+1.500e+03" after two spaces. The nan text above has the same width.
    std::snprintf(buf, sizeof buf, "%+12.3e", v);
    return buf;
}

std::array<double, 3> coords(py::handle p) {
    return {number(get_attr(p, keys().x)), number(get_attr(p, keys().y)), number(get_attr(p, keys().z))};
}

}  // namespace brantel::planeframe

PYBIND11_MODULE(planeframe, m) {
    using namespace brantel;
    ModuleOptions options;
    for (const char* name : {"Point", "Repere", "ID", "DLL"}) import_from(m, "geometrie", name, name);
    import_as(m, "numpy", "numpy");
    auto& n = planeframe::names();
    // The names must be bound before the classes are defined, as define_noeud calls Repere at once
    // to build its default frame.
    n.Point = LateName(m, "Point");
    n.Repere = LateName(m, "Repere");
    n.ID = LateName(m, "ID");
    n.DLL = LateName(m, "DLL");
    planeframe::define_noeud(m);
    planeframe::define_poutre(m);
}
