// Classes whose instances hold a fixed list of attributes, as a class with __slots__ does,
// stored as plain C++ objects: no per-instance registry, and no instance dict unless the class
// takes further attributes.
//
// For small value objects made by the hundred thousand (points, frames, degrees of freedom). They
// behave as the plain classes they stand for: they take weak references, copy and pickle (by class
// name, with a dict of the attributes set as state), and a long chain of them, each held by the
// next, is freed without a recursion as deep as the chain. A record without further attributes
// stays out of the cyclic collector, as a tuple of numbers does: a cycle through one is never
// collected. One that takes further attributes keeps them in a __dict__ and takes part in
// collection, as does every instance of a subclass (made by a class statement or by make_class,
// an ordinary class), its fields included. Methods are added with add_method, as on any class of
// the package.
#pragma once
#include <pybind11/pybind11.h>

#include <cstddef>
#include <vector>

namespace brantel {
namespace py = pybind11;

// The class `name` of module m with attributes `fields` (unset until assigned, reading one then
// raises AttributeError), bound as the module attribute `name` and returned. With
// `further_attributes` instances also take attributes of any other name. It may be subclassed;
// inspect.signature(cls) shows the parameters of the __init__ added to it.
py::object make_record_class(py::module_& m, const char* name, std::vector<const char*> fields,
                             const char* doc = nullptr, bool further_attributes = false);

// The field slots of `obj` when its class is exactly the record class `cls`, in declaration
// order (null where unset), for its own binding to read and fill without a lookup; null for any
// other object, a subclass instance included (its properties must be heard through getattr).
inline PyObject** fields_of_exact(py::handle obj, py::handle cls) {
    if (Py_TYPE(obj.ptr()) != reinterpret_cast<PyTypeObject*>(cls.ptr())) return nullptr;
    return reinterpret_cast<PyObject**>(reinterpret_cast<char*>(obj.ptr()) + sizeof(PyObject));
}

}  // namespace brantel
