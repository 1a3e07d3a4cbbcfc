// Functions that argue like a def statement, with their bodies written in C++.
//
// A function made here takes its parameters by position or by keyword, fills in defaults, and
// gives the interpreter's own TypeError texts for missing, extra, unknown and repeated
// arguments. Its docstring carries the interpreter's text-signature line ("name(a, b=1)\n--\n\n"),
// which the interpreter strips from __doc__ and inspect.signature, help() and editors read.
#pragma once
#include <pybind11/pybind11.h>

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace brantel {
namespace py = pybind11;

// A parameter: its name and, for an optional one, its default value (null when required);
// `star` marks a last parameter *name that collects the remaining positional arguments.
struct Param {
    const char* name;
    py::object default_value;
    bool star = false;
};
inline Param param(const char* name) { return {name, py::object()}; }
inline Param param(const char* name, py::object default_value) { return {name, std::move(default_value)}; }
inline Param star(const char* name) { return {name, py::object(), true}; }
template <class T>
    requires(!std::is_base_of_v<py::handle, std::decay_t<T>>)
Param param(const char* name, T&& default_value) {
    return {name, py::cast(std::forward<T>(default_value)), false};
}

// One object per declared parameter, in declaration order, defaults filled in.
using Body = std::function<py::object(std::vector<py::object>& args)>;

// The builtin function object `name` taking `params`; `qualname` prefixes error texts and
// `module` is its __module__. With `with_self` the first parameter is "self". C++ exceptions
// leave the function as the interpreter's exceptions, through pybind11's translators.
py::object make_function(const std::string& name, const std::string& qualname, py::handle module,
                         bool with_self, std::vector<Param> params, Body body, const char* doc);

// True for a function object made by make_function, or a method (method.hpp) calling one.
bool is_made_function(py::handle object);

// The qualified name a function made by make_function (or a method calling one) was made with:
// "Class.name" for a method, where the function itself reads as a module's function.
std::string qualname_of(py::handle function);

// The inspect.Signature of a function made by make_function (or of a method calling one), with
// its real default objects; `drop_self` leaves out the first parameter of a method.
py::object signature_of(py::handle function, bool drop_self);

namespace detail {
template <class F>
struct arity : arity<decltype(&F::operator())> {};
template <class R, class... A>
struct arity<R (*)(A...)> : std::integral_constant<std::size_t, sizeof...(A)> {};
template <class C, class R, class... A>
struct arity<R (C::*)(A...) const> : std::integral_constant<std::size_t, sizeof...(A)> {};
template <class C, class R, class... A>
struct arity<R (C::*)(A...)> : std::integral_constant<std::size_t, sizeof...(A)> {};

// Calls f with the bound arguments spread out; whatever it returns becomes a Python object.
template <class F>
Body spread(F f) {
    constexpr std::size_t n = arity<std::decay_t<F>>::value;
    return [f = std::move(f)](std::vector<py::object>& a) -> py::object {
        return [&]<std::size_t... I>(std::index_sequence<I...>) -> py::object {
            using R = decltype(f(a[I]...));
            if constexpr (std::is_void_v<R>) {
                f(a[I]...);
                return py::none();
            } else if constexpr (std::is_base_of_v<py::handle, R>) {
                return f(a[I]...);
            } else {
                return py::cast(f(a[I]...));
            }
        }(std::make_index_sequence<n>());
    };
}
}  // namespace detail

// def name(params): binds the function as the module attribute `name` and returns it. `f` takes
// one py::object (or py::handle) per parameter. `doc` is the exact docstring (none when null).
template <class F>
py::object def_function(py::module_& m, const char* name, std::vector<Param> params, F f,
                        const char* doc = nullptr) {
    if (detail::arity<std::decay_t<F>>::value != params.size())
        throw std::logic_error(std::string(name) + ": the body does not take one argument per parameter");
    py::object function = make_function(name, name, m.attr("__name__"), false, std::move(params),
                                        detail::spread(std::move(f)), doc);
    m.attr(name) = function;
    return function;
}

// The same, for a body that takes the bound arguments as one vector.
inline py::object def_function_args(py::module_& m, const char* name, std::vector<Param> params, Body body,
                                    const char* doc = nullptr) {
    py::object function =
        make_function(name, name, m.attr("__name__"), false, std::move(params), std::move(body), doc);
    m.attr(name) = function;
    return function;
}

}  // namespace brantel
