// Late binding: a name looked up in the module's namespace at each call, as Python code
// does, with a way to tell whether the object found is still the module's own function.
#pragma once
#include <pybind11/pybind11.h>

namespace brantel {
namespace py = pybind11;

class LateName {
  public:
    LateName() = default;
    // Binds to `name` in module `m`; the object `m.name` holds now is taken as the native one.
    LateName(py::module_& m, const char* name);

    // The object the name is bound to now; NameError "name '...' is not defined" when unbound.
    py::object get() const;
    // The object the name is bound to now (borrowed), or null when it is unbound or the lookup
    // fails; never leaves an exception pending. For checks that only compare identities.
    PyObject* find() const;
    // True when `obj` is the object the module bound at load (so the core may be called directly).
    bool is_native(py::handle obj) const { return obj.is(native_); }
    // True while the name is bound to the object the module bound at load; false once rebound or
    // unbound (the interpreter's path then meets the NameError where the written code would).
    bool still_native() const;
    const char* name() const { return name_; }

  private:
    // Borrowed for the life of the process: module objects outlive every call.
    py::handle dict_;
    py::handle native_;
    py::handle key_;  // interned name: the lookups hash it once
    const char* name_ = nullptr;
};

}  // namespace brantel
