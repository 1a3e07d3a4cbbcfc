#include "modele/own_beam.hpp"

#include <pybind11/numpy.h>

#include <array>
#include <cstring>

#include "common/attributes.hpp"
#include "common/eqsys.hpp"
#include "common/function.hpp"
#include "common/number.hpp"
#include "common/pyclass.hpp"
#include "modele/records.hpp"

namespace brantel::modele {

namespace {

constexpr const char* beam_module = "brantel.elements.planeframe";

enum Method { getddls, KelemGL, DelemGL, kelem, loc2GL, rotation, calcSol, methods };
constexpr const char* method_names[methods] = {"getddls", "KelemGL", "DelemGL", "kelem",
                                               "loc2GL",  "rotation", "calcSol"};

struct Names {
    py::handle method[methods];
    py::handle E = interned("E"), I = interned("I"), S = interned("S"), k = interned("k"),
               nu = interned("nu"), L = interned("L"), repere = interned("repere"), x = interned("x"),
               y = interned("y"), z = interned("z"), ndA = interned("ndA"), ndB = interned("ndB"),
               ddls = interned("ddls"), u = interned("u"), sol = interned("sol");
    Names() {
        for (int m = 0; m < methods; ++m) method[m] = interned(method_names[m]);
    }
};
const Names& names() {
    static const Names n;
    return n;
}

// The class and the functions its module defined, taken when the model first meets the module
// loaded, with the module's node class. A method that was already replaced then is never taken
// for the class's own: a function of the package named as the method, from the beam's module, is
// what the module set.
struct BeamClass {
    PyObject* cls = nullptr;
    PyObject* function[methods] = {};
    PyObject* node = nullptr;
};

bool is_module_function(PyObject* f, const char* name) {
    if (!is_made_function(f)) return false;
    py::handle h(f);
    return py::str(h.attr("__name__")).cast<std::string>() == name &&
           py::str(h.attr("__module__")).cast<std::string>() == beam_module;
}

std::optional<BeamClass> record() {
    PyObject* module = PyImport_GetModule(py::str(beam_module).ptr());
    if (!module) {
        PyErr_Clear();
        return std::nullopt;  // not loaded: no element can be one of its beams yet
    }
    py::object m = py::reinterpret_steal<py::object>(module);
    BeamClass c;
    if (py::hasattr(m, "Noeud")) {
        py::object node = m.attr("Noeud");
        if (PyType_Check(node.ptr())) c.node = node.release().ptr();
    }
    if (!py::hasattr(m, "Poutre")) return c;
    py::object cls = m.attr("Poutre");
    if (!PyType_Check(cls.ptr())) return c;
    c.cls = cls.release().ptr();
    PyObject* dict = reinterpret_cast<PyTypeObject*>(c.cls)->tp_dict;
    for (int k = 0; k < methods; ++k) {
        PyObject* entry = PyDict_GetItemWithError(dict, names().method[k].ptr());
        if (entry && is_module_function(entry, method_names[k]))
            c.function[k] = py::handle(entry).inc_ref().ptr();
    }
    PyErr_Clear();
    return c;
}

const BeamClass* beam_class() {
    static std::optional<BeamClass> c;
    if (!c) c = record();
    return c ? &*c : nullptr;
}

// obj.<name>, or null when obj has no such attribute; any other error is raised.
py::object attribute(py::handle obj, py::handle name) {
    PyObject* v = PyObject_GetAttr(obj.ptr(), name.ptr());
    if (!v) {
        if (!PyErr_ExceptionMatches(PyExc_AttributeError)) throw py::error_already_set();
        PyErr_Clear();
    }
    return py::reinterpret_steal<py::object>(v);
}

// Whether elem is exactly the beam class and each method named, looked up on it as a call would
// (the instance's own attributes first), is still the class's own function.
bool uses_own(py::handle elem, std::initializer_list<Method> used) {
    const BeamClass* c = beam_class();
    if (!c || !c->cls || Py_TYPE(elem.ptr()) != reinterpret_cast<PyTypeObject*>(c->cls)) return false;
    for (Method m : used) {
        if (!c->function[m]) return false;
        const py::object bound = attribute(elem, names().method[m]);
        if (!bound || !is_bound(bound, c->function[m])) return false;
    }
    return true;
}

// Whether obj is exactly the module's node class, whose attributes are read without any code of
// the caller's.
bool own_node(py::handle obj) {
    const BeamClass* c = beam_class();
    return obj && c && c->node && Py_TYPE(obj.ptr()) == reinterpret_cast<PyTypeObject*>(c->node);
}

// v as the beam reads a number, when that runs no code of the caller's: a float (numpy's float64
// included) or a plain int within the doubles' range (beyond it the call raises its own error).
bool plain_number(py::handle v, double& out) {
    if (!v || !(PyFloat_Check(v.ptr()) || PyLong_CheckExact(v.ptr()))) return false;
    try {
        out = as_double(v);
    } catch (py::error_already_set&) {
        return false;
    }
    return true;
}

bool read_number(py::handle obj, py::handle name, double& out) {
    return plain_number(attribute(obj, name), out);
}

// The x axis of obj's frame, obj.repere.x, as three coordinates, when the frame and its axis are
// geometrie's own (whose fields are read without any code of the caller's).
bool x_axis(py::handle obj, std::array<double, 3>& out) {
    py::object repere = attribute(obj, names().repere);
    if (!repere || !is_record(repere, Record::Repere)) return false;
    py::object x = attribute(repere, names().x);
    const Names& n = names();
    return x && is_record(x, Record::Point) && read_number(x, n.x, out[0]) && read_number(x, n.y, out[1]) &&
           read_number(x, n.z, out[2]);
}

// What kelem and rotation read of the beam, as they read it, when none of it runs a caller's code:
// the beam's nodes, frames and axes are the package's own classes, not subclasses whose properties
// could change a beam while it is read.
bool read_local(py::handle elem, LocalFrame& f) {
    const Names& n = names();
    if (!read_number(elem, n.E, f.s.E) || !read_number(elem, n.I, f.s.I) || !read_number(elem, n.S, f.s.S) ||
        !read_number(elem, n.k, f.s.k) || !read_number(elem, n.nu, f.s.nu) || !read_number(elem, n.L, f.L))
        return false;
    std::array<double, 3> axis, A, B;
    py::object ndA = attribute(elem, n.ndA), ndB = ndA ? attribute(elem, n.ndB) : py::object();
    if (!own_node(ndA) || !own_node(ndB) || !x_axis(elem, axis) || !x_axis(ndA, A) || !x_axis(ndB, B))
        return false;
    f.A = frame::turn(A, axis);
    f.B = frame::turn(B, axis);
    return true;
}

// KelemGL's own steps: the local stiffness turned into the end nodes' frames.
bool stiffness(py::handle elem, frame::Mat6& K, LocalFrame* local) {
    LocalFrame l;
    if (!read_local(elem, l)) return false;
    const auto k = frame::kelem(l.s, l.L);
    if (!k) return false;
    K = frame::to_nodes(l.R(), *k);
    if (local) *local = l;
    return true;
}

// A DOF's displacement as the beam's results read it, when that runs no code of the caller's:
// the 1 × 1 float matrix the model writes, a float or a plain int.
bool read_displacement(py::handle dof, double& out) {
    py::object u = attribute(dof, names().u);
    if (!u) return false;
    if (!py::isinstance<py::array>(u)) return plain_number(u, out);
    const auto a = py::reinterpret_borrow<py::array>(u);
    const py::dtype type = a.dtype();
    if (a.size() != 1 || type.num() != py::detail::npy_api::NPY_DOUBLE_ || type.byteorder() == '>')
        return false;
    std::memcpy(&out, a.data(), sizeof out);  // an array's data need not be aligned for a double
    return true;
}

// The three DOFs of a node's list, when it is a plain list holding them: held while they are
// read, since reading one may run a caller's code that empties the list.
bool end_displacements(py::handle node, double* dep) {
    py::object ddls = own_node(node) ? attribute(node, names().ddls) : py::object();
    if (!ddls || !PyList_CheckExact(ddls.ptr()) || PyList_GET_SIZE(ddls.ptr()) < 3) return false;
    py::object dofs[3];
    for (int i = 0; i < 3; ++i) dofs[i] = py::reinterpret_borrow<py::object>(PyList_GET_ITEM(ddls.ptr(), i));
    for (int i = 0; i < 3; ++i)
        if (!read_displacement(dofs[i], dep[i])) return false;
    return true;
}

// numpy.identity(12), what the beam's DelemGL returns.
constexpr std::size_t identity_size = 12;
constexpr std::array<double, identity_size * identity_size> identity = [] {
    std::array<double, identity_size * identity_size> I{};
    for (std::size_t i = 0; i < identity_size; ++i) I[i * identity_size + i] = 1.0;
    return I;
}();

}  // namespace

std::optional<py::tuple> own_dofs(py::handle elem) {
    if (!uses_own(elem, {getddls})) return std::nullopt;
    py::tuple out(6);
    std::size_t k = 0;
    for (py::handle end : {names().ndA, names().ndB}) {
        py::object ddls = py::getattr(elem, end).attr(names().ddls);
        for (int i = 0; i < 3; ++i) out[k++] = ddls[py::int_(i)];
    }
    return out;
}

OwnMatrix own_matrix(py::handle felem) {
    if (!PyUnicode_Check(felem.ptr())) return OwnMatrix::none;
    if (PyUnicode_CompareWithASCIIString(felem.ptr(), "KelemGL") == 0) return OwnMatrix::KelemGL;
    if (PyUnicode_CompareWithASCIIString(felem.ptr(), "DelemGL") == 0) return OwnMatrix::DelemGL;
    return OwnMatrix::none;
}

const double* own_block(py::handle elem, OwnMatrix which, std::size_t size, frame::Mat6& K,
                        std::size_t& cols, LocalFrame* local) {
    switch (which) {
    case OwnMatrix::KelemGL:
        if (size > 6 || !uses_own(elem, {KelemGL, loc2GL, kelem, rotation}) || !stiffness(elem, K, local))
            return nullptr;
        cols = 6;
        return K.data();
    case OwnMatrix::DelemGL:
        if (size > identity_size || !uses_own(elem, {DelemGL})) return nullptr;
        cols = identity_size;
        return identity.data();
    default:
        return nullptr;
    }
}

std::optional<frame::Vec6> own_end_forces(py::handle elem, const LocalFrame& local, const frame::Vec6& dep) {
    // kelem and rotation were the class's own when the stiffness was computed, and stay so.
    if (!uses_own(elem, {calcSol})) return std::nullopt;
    return frame::end_forces(local.k(), local.R(), dep);
}

bool own_results(py::handle elem) {
    if (!uses_own(elem, {calcSol, rotation, kelem})) return false;
    LocalFrame local;
    frame::Vec6 dep;
    if (!read_local(elem, local)) return false;
    const auto k = frame::kelem(local.s, local.L);
    if (!k || !end_displacements(attribute(elem, names().ndA), &dep[0]) ||
        !end_displacements(attribute(elem, names().ndB), &dep[3]))
        return false;
    const frame::Vec6 sol = frame::end_forces(*k, local.R(), dep);
    py::setattr(elem, names().sol, as_matrix(sol.data(), 6, 1));
    return true;
}

}  // namespace brantel::modele
