// brantel.section.lois: stress-strain laws of concrete and steel, their primitives, and the
// builders of law lists.
#include <utility>

#include "common/function.hpp"
#include "common/module.hpp"
#include "section/lois/elements.hpp"
#include "section/lois/functions.hpp"

namespace py = pybind11;
using brantel::laws::Family;
using namespace brantel::lois;

namespace {

using brantel::param;

// A law function (the strain first, then the law's constants).
void def_law(py::module_& m, int id, std::vector<brantel::Param> params, const char* doc = nullptr) {
    // The id picks both the Python name and the formula, and the lambda keeps its own copy of it.
    brantel::def_function_args(
        m, law_name(id), std::move(params),
        [id](std::vector<py::object>& a) {
            // One slot for the strain and three for constants; a law with more would need a larger
            // array. The pointers are borrowed from `a`, which outlives the call.
            PyObject* argv[4] = {};
            for (std::size_t k = 0; k < a.size(); ++k) argv[k] = a[k].ptr();
            return py::object(evaluate(id, argv[0], argv + 1));
        },
        doc);
}

}  // namespace

PYBIND11_MODULE(lois, m) {
    brantel::ModuleOptions options;
    brantel::import_as(m, "math", "math");

    def_law(m, plastique_id, {param("eps"), param("fy"), param("Ea", 210000000.0), param("k", 0)});
    // Order 0 is the law and 1 to 3 its primitives: paraboleRect, then paraboleRect_p1 to _p3. The
    // constants are read by position, so their order here must match the formulas.
    for (int order = 0; order < 4; ++order)
        def_law(m, law_id(Family::ParaboleRect, order),
                {param("eps"), param("fc", 30), param("ec", 0.002), param("n", 2)});
    for (int order = 0; order < 4; ++order)
        def_law(m, law_id(Family::Sargin, order), {param("eps"), param("fc"), param("ec"), param("k")});
    def_law(m, law_id(Family::ElastoPlastique, 0), {param("eps"), param("fy", 345), param("E", 210000.0)},
            "ec = limite de déformation élastique\n    eps = deformation\n    fy = limite d'élasticité\n"
            "    E = module d'Young");
    for (int order = 1; order < 4; ++order)
        def_law(m, law_id(Family::ElastoPlastique, order),
                {param("eps"), param("fy", 345), param("E", 210000.0)});
    for (int order = 0; order < 4; ++order)
        def_law(m, law_id(Family::Lin, order), {param("eps"), param("E", 210000.0)});

    // The builders evaluate nothing: they keep the argument objects in a tuple, which the elements
    // later pass to the law by position. The tuple must therefore follow the law's own parameter
    // order.
    brantel::def_function(m, "loiPR", {param("fc"), param("ec"), param("n")},
                          [](py::object fc, py::object ec, py::object n) {
                              return make_law_list(Builder::loiPR, py::make_tuple(fc, ec, n));
                          });
    brantel::def_function(
        m, "loiEPs", {param("fy"), param("E")},
        [](py::object fy, py::object E) { return make_law_list(Builder::loiEPs, py::make_tuple(fy, E)); },
        "Loi simple (même limite plastique en + et -)");
    brantel::def_function(m, "loiLIN", {param("E")},
                          [](py::object E) { return make_law_list(Builder::loiLIN, py::make_tuple(E)); });
    brantel::def_function(m, "loiSARG", {param("fc"), param("ec"), param("k")},
                          [](py::object fc, py::object ec, py::object k) {
                              return make_law_list(Builder::loiSARG, py::make_tuple(fc, ec, k));
                          });

    // With fymin None, the double path takes -fymax as the lower plateau: 345 gives -345.
    for (int order = 0; order < 4; ++order)
        def_law(m, law_id(Family::Elasto2, order),
                {param("eps"), param("fymax", 345), param("fymin", py::none()), param("E", 210000.0)},
                "Loi élastoplastique à deux paliers");

    // eps0 must stay fourth: elements subtract the held item 3 from the strain, so eps0 = 0.001
    // turns 0.003 into about 0.002. The held E is passed on explicitly, so this default applies
    // rather than that of Elasto2.
    brantel::def_function(
        m, "loiEP", {param("fymax"), param("fymin", py::none()), param("E", 200000.0), param("eps0", 0)},
        [](py::object fymax, py::object fymin, py::object E, py::object eps0) {
            return make_law_list(Builder::loiEP, py::make_tuple(fymax, fymin, E, eps0));
        });

    // Elasto2 and the list elements find their law functions through this table, so it is filled
    // before either can be called.
    bind_law_names(m);
    // make_law_list allocates from the type created here, so this must run before any builder
    // call.
    init_elements();
}
