// The law functions of lois (builders aside): one evaluation routine for the module-level
// functions and the law-list elements, choosing the core's double path or the interpreter's
// arithmetic.
#pragma once
#include <pybind11/pybind11.h>

#include <array>
#include <optional>

#include "common/late.hpp"
#include "laws/law.hpp"

namespace brantel::lois {
namespace py = pybind11;

// Law functions are numbered family by family (laws::Family order), four orders each, then
// `plastique`.
inline constexpr int law_count = 21;
inline constexpr int plastique_id = 20;
inline constexpr int law_id(laws::Family family, int order) { return static_cast<int>(family) * 4 + order; }

const char* law_name(int id);
// How many values follow the strain in a call of law function `id`.
int param_count(int id);

// Binds the late names once every law function is a module attribute.
void bind_law_names(py::module_& m);
const LateName& late_name(int id);

// True when `found` (what law_name(id) resolves to now) is the module's own function and so is
// everything it reaches by name (Elasto2 reaches ElastoPlastique of the same order).
bool native_chain(int id, py::handle found);

// The values held for law `id` as doubles (fymin None read as -fymax), when they are plain
// numbers the double path may stand in for.
bool plain_params(int id, PyObject* const* params, std::array<double, 3>& p);
// Value of a plain float, or of an int the double path represents exactly.
std::optional<double> plain_number(PyObject* x);

// Law function `id` at (eps, params...), as the module-level function computes it.
py::object evaluate(int id, PyObject* eps, PyObject* const* params);
// The double path alone; false, with nothing raised, when the operands or the result need the
// interpreter (non-plain values, a value the interpreter would refuse, Elasto2 rebound inside).
bool evaluate_fast(int id, double eps, PyObject* const* params, py::object& out);

}  // namespace brantel::lois
