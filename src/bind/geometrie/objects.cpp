// Instances and attributes of the geometry classes.
#include "geometrie/objects.hpp"

#include "common/number.hpp"

namespace brantel::geometrie {

// A single shared table, whose handles are null until the bind functions fill them at import.
Classes& classes() {
    static Classes c;
    return c;
}

// The names are matched to the members of Keys by position. They all have the same type, so two
// swapped entries would compile and silently read the wrong attribute.
const Keys& keys() {
    static const Keys k{interned("x"),    interned("y"), interned("z"), interned("ptA"), interned("ptB"),
                        interned("name"), interned("a"), interned("b"), interned("c"),   interned("u"),
                        interned("f"),    interned("ra"), interned("id")};
    return k;
}

// Accepts subclasses too. It looks at the real type only and runs no Python code.
bool is_a(py::handle obj, py::handle cls) {
    return PyObject_TypeCheck(obj.ptr(), reinterpret_cast<PyTypeObject*>(cls.ptr()));
}

void assign(py::handle obj, py::handle cls, std::initializer_list<Attribute> attributes) {
    // Direct access is for exact instances of cls; other objects take the setattr loop at the end.
    if (PyObject** field = fields_of_exact(obj, cls)) {
        for (const auto& [key, value] : attributes) {
            // The old value is released only after the new one is in place, since releasing it can
            // run Python code that looks at this object. It is null in an instance whose fields
            // were never set, hence Py_XDECREF.
            PyObject* old = *field;
            *field++ = value.inc_ref().ptr();
            Py_XDECREF(old);
        }
        return;
    }
    for (const auto& [key, value] : attributes) set_attr(obj, key, value);
}

py::object instance(py::handle cls, std::initializer_list<Attribute> attributes) {
    static PyObject* no_arguments = PyTuple_New(0);
    auto* type = reinterpret_cast<PyTypeObject*>(cls.ptr());
    // Calling tp_new directly bypasses __init__, so the caller must supply all the fields.
    py::object obj = py::reinterpret_steal<py::object>(type->tp_new(type, no_arguments, nullptr));
    if (!obj) throw py::error_already_set();
    assign(obj, cls, attributes);
    return obj;
}

py::object make_point(py::handle x, py::handle y, py::handle z) {
    const Keys& k = keys();
    return instance(classes().Point, {{k.x, x}, {k.y, y}, {k.z, z}});
}

py::object make_point(const Vec3& v) { return make_point(py::float_(v.x), py::float_(v.y), py::float_(v.z)); }

Vec3 vec_of(py::handle p) {
    // A Point made by __new__ alone can have empty fields; these go through the attribute lookup
    // below instead of being read as null pointers.
    if (PyObject** c = fields_of_exact(p, classes().Point); c && c[0] && c[1] && c[2])
        return {as_double(c[0]), as_double(c[1]), as_double(c[2])};
    const Keys& k = keys();
    return {as_double(get_attr(p, k.x)), as_double(get_attr(p, k.y)), as_double(get_attr(p, k.z))};
}

Frame frame_of(py::handle R) {
    const Keys& k = keys();
    return {vec_of(get_attr(R, k.x)), vec_of(get_attr(R, k.y)), vec_of(get_attr(R, k.z))};
}

py::object make_repere(const Frame& R) {
    const Keys& k = keys();
    return instance(classes().Repere,
                    {{k.x, make_point(R.x)}, {k.y, make_point(R.y)}, {k.z, make_point(R.z)}});
}

}  // namespace brantel::geometrie
