// The module's own objects as core models on floats, for the damage integrals to run
// entirely in C++ when nothing of the caller's takes part.
#pragma once
#include <pybind11/pybind11.h>

#include <optional>

#include "common/strict.hpp"
#include "fatigue/ranges.hpp"
#include "fatigue/sn_curve.hpp"
#include "fatigue/weibull.hpp"

namespace brantel::acier {
namespace py = pybind11;

struct NativeLaw {
    std::optional<fatigue::DirlikDensity<Strict, StrictMath>> dirlik;
    std::optional<fatigue::NarrowBandDensity<Strict, StrictMath>> narrow;  // Bendat, Holmes
    Strict n = 0.0;

    template <class F>
    auto visit(F&& f) const {
        return dirlik ? f(*dirlik) : f(*narrow);
    }
};

// Each is given only for an instance of exactly the module's class, whose method still is
// the module's own, holding plain numbers from which the model's constants follow without
// error; otherwise nothing (and no exception is pending): the caller takes the interpreter's
// path, which raises what has to be raised at its place.
std::optional<NativeLaw> native_law(py::handle etendue);
std::optional<fatigue::SNCurve<Strict>> native_curve(py::handle detail);
std::optional<fatigue::Weibull<Strict, StrictMath>> native_wind(py::handle vent);

// A bound of endom or Etot that is a plain number: empty inside for "to infinity".
std::optional<std::optional<double>> native_bound(py::handle borne);

}  // namespace brantel::acier
