// brantel.section.lois: stress-strain laws of concrete and steel, their primitives, and the
// builders of law lists.
#include <utility>

#include "common/module.hpp"
#include "section/lois/elements.hpp"
#include "section/lois/functions.hpp"

namespace py = pybind11;
using brantel::laws::Family;
using namespace brantel::lois;

namespace {

template <std::size_t>
using Arg = py::object;

// A law function of `N` arguments (the strain first); `extra` are pybind11's argument specs
// and the docstring, if any.
template <std::size_t N, class... Extra>
void def_law(py::module_& m, int id, const Extra&... extra) {
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        m.def(
            law_name(id),
            [id](Arg<I>... a) {
                PyObject* argv[] = {a.ptr()...};
                return evaluate(id, argv[0], argv + 1);
            },
            extra...);
    }(std::make_index_sequence<N>());
}

}  // namespace

PYBIND11_MODULE(lois, m) {
    brantel::ModuleOptions options;
    brantel::import_as(m, "math", "math");

    def_law<4>(m, plastique_id, py::arg("eps"), py::arg("fy"), py::arg("Ea") = 210000000.0, py::arg("k") = 0);
    for (int order = 0; order < 4; ++order)
        def_law<4>(m, law_id(Family::ParaboleRect, order), py::arg("eps"), py::arg("fc") = 30, py::arg("ec") = 0.002,
                   py::arg("n") = 2);
    for (int order = 0; order < 4; ++order)
        def_law<4>(m, law_id(Family::Sargin, order), py::arg("eps"), py::arg("fc"), py::arg("ec"), py::arg("k"));
    def_law<3>(m, law_id(Family::ElastoPlastique, 0), py::arg("eps"), py::arg("fy") = 345, py::arg("E") = 210000.0,
               "ec = limite de déformation élastique\n    eps = deformation\n    fy = limite d'élasticité\n"
               "    E = module d'Young");
    for (int order = 1; order < 4; ++order)
        def_law<3>(m, law_id(Family::ElastoPlastique, order), py::arg("eps"), py::arg("fy") = 345,
                   py::arg("E") = 210000.0);
    for (int order = 0; order < 4; ++order)
        def_law<2>(m, law_id(Family::Lin, order), py::arg("eps"), py::arg("E") = 210000.0);

    m.def(
        "loiPR",
        [](py::object fc, py::object ec, py::object n) { return make_law_list(Builder::loiPR, py::make_tuple(fc, ec, n)); },
        py::arg("fc"), py::arg("ec"), py::arg("n"));
    m.def(
        "loiEPs", [](py::object fy, py::object E) { return make_law_list(Builder::loiEPs, py::make_tuple(fy, E)); },
        "Loi simple (même limite plastique en + et -)", py::arg("fy"), py::arg("E"));
    m.def(
        "loiLIN", [](py::object E) { return make_law_list(Builder::loiLIN, py::make_tuple(E)); }, py::arg("E"));
    m.def(
        "loiSARG",
        [](py::object fc, py::object ec, py::object k) { return make_law_list(Builder::loiSARG, py::make_tuple(fc, ec, k)); },
        py::arg("fc"), py::arg("ec"), py::arg("k"));

    for (int order = 0; order < 4; ++order)
        def_law<4>(m, law_id(Family::Elasto2, order), py::arg("eps"), py::arg("fymax") = 345,
                   py::arg("fymin") = py::none(), py::arg("E") = 210000.0, "Loi élastoplastique à deux paliers");

    m.def(
        "loiEP",
        [](py::object fymax, py::object fymin, py::object E, py::object eps0) {
            return make_law_list(Builder::loiEP, py::make_tuple(fymax, fymin, E, eps0));
        },
        py::arg("fymax"), py::arg("fymin") = py::none(), py::arg("E") = 200000.0, py::arg("eps0") = 0);

    bind_law_names(m);
    init_elements();
}
