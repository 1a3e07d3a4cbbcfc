// What the modal computations read from the modes and write onto the modes and the model.
#pragma once
#include <pybind11/pybind11.h>

#include <optional>
#include <vector>

#include "wind/modal.hpp"

namespace brantel::vent {
namespace py = pybind11;
using geometry::Vec3;

// One element's view of the modes: shapes fetched from the modes when first asked, by the
// element's name, and kept for the other modes of the same element.
class ElementModes : public wind::ModeSource {
public:
    explicit ElementModes(const std::vector<py::object>& modes) : modes_(modes), pul_(modes.size()), mas_(modes.size()) {}

    void start(py::handle name) {
        name_ = name;
        translations_.assign(modes_.size(), std::nullopt);
        rotations_.assign(modes_.size(), std::nullopt);
    }
    Vec3 translation(std::size_t j) override { return mean(translations_, j, "dept"); }
    Vec3 rotation(std::size_t j) override { return mean(rotations_, j, "depr"); }
    double pul(std::size_t j) override { return number(pul_, j, "pul"); }
    double mas(std::size_t j) override { return number(mas_, j, "mas"); }

private:
    // 0.5 * (ptA + ptB) of mode j's shape segment of the element.
    Vec3 mean(std::vector<std::optional<Vec3>>& cache, std::size_t j, const char* shape);
    double number(std::vector<std::optional<double>>& cache, std::size_t j, const char* attribute);

    const std::vector<py::object>& modes_;
    py::handle name_;
    std::vector<std::optional<Vec3>> translations_, rotations_;
    std::vector<std::optional<double>> pul_, mas_;
};

// A square array of the model (ains, pins), changed in place: straight into the buffer of a
// float array, through the interpreter's item access for anything else.
class ModelMatrix {
public:
    ModelMatrix(py::handle model, const char* name) : model_(model), name_(name) {}

    void add(std::size_t i, std::size_t j, double term);

private:
    void bind();

    py::handle model_;
    const char* name_;
    py::object matrix_;
    char* data_ = nullptr;
    std::size_t rows_ = 0, cols_ = 0;
    py::ssize_t row_stride_ = 0, col_stride_ = 0;
};

// The modes' accumulators: fgen and the coefficient lists on the modes, ains and pins on the
// model, each changed as soon as a term is known.
class ModelSink : public wind::ModalSink {
public:
    ModelSink(py::handle model, const std::vector<py::object>& modes)
        : modes_(modes), ains_(model, "ains"), pins_(model, "pins") {}

    void add_fgen(std::size_t i, double term) override;
    void append_coefficients(std::size_t i, double fu, double fv, double fw) override;
    void add_ains(std::size_t i, std::size_t j, double term) override { ains_.add(i, j, term); }
    void add_pins(std::size_t i, std::size_t j, double term) override { pins_.add(i, j, term); }

private:
    const std::vector<py::object>& modes_;
    ModelMatrix ains_, pins_;
};

}  // namespace brantel::vent
