#include "section/lois/elements.hpp"

#include <structmember.h>

#include <exception>
#include <new>

#include "common/native_law.hpp"
#include "common/number.hpp"
#include "laws/law.hpp"
#include "section/lois/functions.hpp"

namespace brantel::lois {

using laws::Family;

namespace {

struct BuilderDef {
    const char* qualname;
    Family family;
    bool shifts;  // loiEP: the strain less eps0, held after the law's parameters
};

const BuilderDef builders[] = {
    {"loiPR.<locals>.<lambda>", Family::ParaboleRect, false},
    {"loiEPs.<locals>.<lambda>", Family::ElastoPlastique, false},
    {"loiLIN.<locals>.<lambda>", Family::Lin, false},
    {"loiSARG.<locals>.<lambda>", Family::Sargin, false},
    {"loiEP.<locals>.<lambda>", Family::Elasto2, true},
};

struct Element {
    PyObject_HEAD vectorcallfunc vectorcall;
    const BuilderDef* builder;
    int order;
    PyObject* args;  // the builder call's argument tuple, shared by the list's four elements
};

PyTypeObject* element_type = nullptr;

Element* as_element(PyObject* self) { return reinterpret_cast<Element*>(self); }
int id_of(const Element* e) { return law_id(e->builder->family, e->order); }
PyObject* const* held(const Element* e) { return &PyTuple_GET_ITEM(e->args, 0); }

// The interpreter's own messages for a lambda of one parameter `eps`.
PyObject* bad_call(const Element* e, const char* format, PyObject* x = nullptr) {
    if (x)
        PyErr_Format(PyExc_TypeError, format, e->builder->qualname, x);
    else
        PyErr_Format(PyExc_TypeError, format, e->builder->qualname);
    return nullptr;
}

// The strain of a call (borrowed), or null with TypeError set.
PyObject* parse_eps(const Element* e, PyObject* const* args, size_t nargsf, PyObject* kwnames) {
    const Py_ssize_t npos = PyVectorcall_NARGS(nargsf);
    PyObject* eps = npos > 0 ? args[0] : nullptr;
    const Py_ssize_t nkw = kwnames ? PyTuple_GET_SIZE(kwnames) : 0;
    for (Py_ssize_t i = 0; i < nkw; ++i) {
        PyObject* key = PyTuple_GET_ITEM(kwnames, i);
        if (PyUnicode_CompareWithASCIIString(key, "eps") != 0)
            return bad_call(e, "%s() got an unexpected keyword argument '%U'", key);
        if (eps) return bad_call(e, "%s() got multiple values for argument 'eps'");
        eps = args[npos + i];
    }
    if (npos > 1) {
        PyErr_Format(PyExc_TypeError, "%s() takes 1 positional argument but %zd were given",
                     e->builder->qualname, npos);
        return nullptr;
    }
    if (!eps) return bad_call(e, "%s() missing 1 required positional argument: 'eps'");
    return eps;
}

// Law function `id` (found under its name) at (eps, held values...).
py::object call_law(int id, py::handle found, bool native, PyObject* eps, const Element* e) {
    if (native) return evaluate(id, eps, held(e));
    PyObject* argv[4] = {eps};
    const int n = param_count(id);
    for (int i = 0; i < n; ++i) argv[1 + i] = held(e)[i];
    PyObject* r = PyObject_Vectorcall(found.ptr(), argv, 1 + n, nullptr);
    if (!r) throw py::error_already_set();
    return py::reinterpret_steal<py::object>(r);
}

py::object evaluate_element(const Element* e, PyObject* eps) {
    const int id = id_of(e);
    const LateName& name = late_name(id);
    py::object found = name.get();
    const bool native = name.is_native(found);
    if (!e->builder->shifts) return call_law(id, found, native, eps, e);
    PyObject* eps0 = held(e)[3];
    if (native && PyFloat_CheckExact(eps)) {
        py::object out;
        const std::optional<double> shift = plain_number(eps0);
        if (shift && evaluate_fast(id, PyFloat_AS_DOUBLE(eps) - *shift, held(e), out)) return out;
    }
    PyObject* shifted = PyNumber_Subtract(eps, eps0);
    if (!shifted) throw py::error_already_set();
    py::object keep = py::reinterpret_steal<py::object>(shifted);
    return call_law(id, found, native, shifted, e);
}

// C++ exceptions must not cross into the interpreter's call machinery.
template <class F>
PyObject* guarded(F&& f) {
    try {
        return f();
    } catch (py::error_already_set& err) {
        err.restore();
    } catch (const std::bad_alloc&) {
        PyErr_NoMemory();
    } catch (const std::exception& err) {
        PyErr_SetString(PyExc_RuntimeError, err.what());
    }
    return nullptr;
}

PyObject* element_vectorcall(PyObject* self, PyObject* const* args, size_t nargsf, PyObject* kwnames) {
    const Element* e = as_element(self);
    PyObject* eps = parse_eps(e, args, nargsf, kwnames);
    if (!eps) return nullptr;
    return guarded([&] { return evaluate_element(e, eps).release().ptr(); });
}

// The element as the core may evaluate it: its law function still resolves to the module's own
// (and Elasto2's inner name too) and every held value is plain. The token, the shared argument
// tuple, tells the elements of one builder call. False otherwise, never an exception.
bool describe(PyObject* self, LawElement* out) {
    const Element* e = as_element(self);
    const int id = id_of(e);
    PyObject* found = late_name(id).find();
    if (!found) return false;
    std::array<double, 3> p{};
    if (!native_chain(id, found) || !plain_params(id, held(e), p)) return false;
    double eps0 = 0.0;
    if (e->builder->shifts) {
        const std::optional<double> shift = plain_number(held(e)[3]);
        if (!shift) return false;
        eps0 = *shift;
    }
    out->law = laws::Law{e->builder->family, p, eps0};
    out->order = e->order;
    out->token = e->args;
    return true;
}

bool describe_guarded(PyObject* self, LawElement* out) {
    try {
        return describe(self, out);
    } catch (...) {
        PyErr_Clear();
        return false;
    }
}

// (family, order, p0, p1, p2, eps0, token) of describe(), or None.
PyObject* element_native(PyObject* self, PyObject*) {
    LawElement d;
    if (!describe_guarded(self, &d)) Py_RETURN_NONE;
    return Py_BuildValue("(iiddddO)", static_cast<int>(d.law.family), d.order, d.law.p[0], d.law.p[1],
                         d.law.p[2], d.law.eps0, d.token);
}

// The reader of every element, for the section analysis of other extension modules.
PyObject* element_native_reader(PyObject*, PyObject*) {
    return PyCapsule_New(reinterpret_cast<void*>(&describe_guarded), law_reader_capsule, nullptr);
}

// The copy module treats functions as atoms, so copying a section that holds law lists shares
// the elements instead of failing on them.
PyObject* element_copy(PyObject* self, PyObject*) { return Py_NewRef(self); }

PyObject* element_qualname(PyObject* self, void*) {
    return PyUnicode_FromString(as_element(self)->builder->qualname);
}
PyObject* element_name(PyObject*, void*) { return PyUnicode_FromString("<lambda>"); }

PyObject* element_repr(PyObject* self) {
    return PyUnicode_FromFormat("<function %s at %p>", as_element(self)->builder->qualname, self);
}

int element_traverse(PyObject* self, visitproc visit, void* arg) {
    Py_VISIT(Py_TYPE(self));
    Py_VISIT(as_element(self)->args);
    return 0;
}

int element_clear(PyObject* self) {
    Py_CLEAR(as_element(self)->args);
    return 0;
}

void element_dealloc(PyObject* self) {
    PyTypeObject* type = Py_TYPE(self);
    PyObject_GC_UnTrack(self);
    element_clear(self);
    PyObject_GC_Del(self);
    Py_DECREF(type);
}

PyMemberDef element_members[] = {
    {"__vectorcalloffset__", T_PYSSIZET, offsetof(Element, vectorcall), READONLY, nullptr},
    {nullptr, 0, 0, 0, nullptr},
};

PyGetSetDef element_getset[] = {
    {"__qualname__", element_qualname, nullptr, nullptr, nullptr},
    {"__name__", element_name, nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

PyMethodDef element_methods[] = {
    {"_native", element_native, METH_NOARGS, nullptr},
    {"_native_reader", element_native_reader, METH_NOARGS, nullptr},
    {"__copy__", element_copy, METH_NOARGS, nullptr},
    {"__deepcopy__", element_copy, METH_O, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot element_slots[] = {
    {Py_tp_dealloc, reinterpret_cast<void*>(element_dealloc)},
    {Py_tp_traverse, reinterpret_cast<void*>(element_traverse)},
    {Py_tp_clear, reinterpret_cast<void*>(element_clear)},
    {Py_tp_call, reinterpret_cast<void*>(PyVectorcall_Call)},
    {Py_tp_repr, reinterpret_cast<void*>(element_repr)},
    {Py_tp_members, element_members},
    {Py_tp_getset, element_getset},
    {Py_tp_methods, element_methods},
    {0, nullptr},
};

// Named like the interpreter's functions, so that messages about an element read the same.
PyType_Spec element_spec = {
    "brantel.section.lois.function",
    sizeof(Element),
    0,
    Py_TPFLAGS_DEFAULT | Py_TPFLAGS_HAVE_GC | Py_TPFLAGS_HAVE_VECTORCALL | Py_TPFLAGS_DISALLOW_INSTANTIATION |
        Py_TPFLAGS_IMMUTABLETYPE,
    element_slots,
};

}  // namespace

void init_elements() {
    if (element_type) return;
    PyObject* type = PyType_FromSpec(&element_spec);
    if (!type) throw py::error_already_set();
    element_type = reinterpret_cast<PyTypeObject*>(type);  // kept for the life of the process
}

py::list make_law_list(Builder builder, py::tuple args) {
    py::list list(4);
    for (int order = 0; order < 4; ++order) {
        Element* e = PyObject_GC_New(Element, element_type);
        if (!e) throw py::error_already_set();
        e->vectorcall = element_vectorcall;
        e->builder = &builders[static_cast<int>(builder)];
        e->order = order;
        e->args = args.inc_ref().ptr();
        PyObject_GC_Track(reinterpret_cast<PyObject*>(e));
        PyList_SET_ITEM(list.ptr(), order, reinterpret_cast<PyObject*>(e));
    }
    return list;
}

}  // namespace brantel::lois
