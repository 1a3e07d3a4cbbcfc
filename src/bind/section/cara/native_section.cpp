#include "section/cara/native_section.hpp"

#include <algorithm>

#include "common/native_law.hpp"
#include "common/number.hpp"
#include "common/sequence.hpp"
#include "section/law_integrand.hpp"

namespace brantel::cara {

std::optional<double> plain_number(py::handle x) {
    if (PyFloat_Check(x.ptr())) return PyFloat_AS_DOUBLE(x.ptr());
    return int_within(x, exact_int_limit);
}

std::optional<section::Section> native_section(py::handle toles, py::handle lois) {
    if (!plain_sequence(toles) || !plain_sequence(lois)) return std::nullopt;
    py::sequence contours = py::reinterpret_borrow<py::sequence>(toles);
    py::sequence laws = py::reinterpret_borrow<py::sequence>(lois);
    const std::size_t n = std::min(contours.size(), laws.size());
    section::Section out;
    std::vector<std::pair<PyObject*, std::shared_ptr<const section::EdgeLaw>>> read;
    for (std::size_t c = 0; c < n; ++c) {
        py::handle pts = contours[c];
        if (!plain_sequence(pts)) return std::nullopt;
        py::sequence points = py::reinterpret_borrow<py::sequence>(pts);
        section::Contour contour;
        for (py::handle p : points) {
            if (!plain_sequence(p) || PySequence_Size(p.ptr()) < 2) return std::nullopt;
            py::sequence xy = py::reinterpret_borrow<py::sequence>(p);
            auto x = plain_number(xy[0]), y = plain_number(xy[1]);
            if (!x || !y) return std::nullopt;
            contour.x.push_back(*x);
            contour.y.push_back(*y);
        }
        if (contour.x.size() < 2) continue;  // no edge: the law is never asked
        // One law list often serves many contours (the bars of a section): read it once.
        PyObject* list = laws[c].ptr();
        auto known = std::find_if(read.begin(), read.end(), [&](const auto& r) { return r.first == list; });
        if (known == read.end()) {
            auto law = native_law(list);
            if (!law) return std::nullopt;
            read.emplace_back(list, std::make_shared<section::LawIntegrand>(*law));
            known = read.end() - 1;
        }
        contour.law = known->second;
        out.add(std::move(contour));
    }
    return out;
}

}  // namespace brantel::cara
