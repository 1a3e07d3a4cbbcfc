/*
 * Feeds the modal computation with values read from the Python modes and writes its results back
 * to them and to the model. start must precede any shape request, since it sizes and empties the
 * midpoint caches for one element; pul and mas stay cached across elements. Matrix terms go to the
 * array found at the first add, so rebinding the attribute later goes unnoticed.
 */
#include "ventspectral/vent/modal_access.hpp"

#include <pybind11/numpy.h>

#include "common/number.hpp"
#include "common/points.hpp"

namespace brantel::vent {

Vec3 ElementModes::mean(std::vector<std::optional<Vec3>>& cache, std::size_t j, const char* shape) {
    if (!cache[j]) {
        py::object segment = modes_[j].attr(shape)[name_];
        const Vec3 A = point_values(segment.attr("ptA")), B = point_values(segment.attr("ptB"));
        cache[j] = geometry::scale(0.5, A + B);
    }
    return *cache[j];
}

double ElementModes::number(std::vector<std::optional<double>>& cache, std::size_t j, const char* attribute) {
    if (!cache[j]) cache[j] = as_double(modes_[j].attr(attribute));
    return *cache[j];
}

void ModelMatrix::add(std::size_t i, std::size_t j, double term) {
    if (!matrix_) bind();
    // A null data_ or an index past either bound falls through to item access, which raises the
    // interpreter's own error instead of writing outside the buffer.
    if (data_ && i < rows_ && j < cols_) {
        *reinterpret_cast<double*>(data_ + i * row_stride_ + j * col_stride_) += term;
        return;
    }
    py::tuple index = py::make_tuple(i, j);  // the interpreter's item access, and its errors
    matrix_[index] = (PyNum(matrix_[index]) + PyNum(term)).object();
}

void ModelMatrix::bind() {
    matrix_ = model_.attr(name_);
    if (!py::isinstance<py::array_t<double>>(matrix_)) return;
    // Borrowed without conversion, so additions land in the model's own array and not in a copy.
    py::array array = py::reinterpret_borrow<py::array>(matrix_);
    if (array.ndim() != 2 || !array.writeable()) return;
    data_ = static_cast<char*>(array.mutable_data());
    rows_ = static_cast<std::size_t>(array.shape(0));
    cols_ = static_cast<std::size_t>(array.shape(1));
    row_stride_ = array.strides(0);
    col_stride_ = array.strides(1);
}

void ModelSink::add_fgen(std::size_t i, double term) {
    py::setattr(modes_[i], "fgen", (PyNum(modes_[i].attr("fgen")) + PyNum(term)).object());
}

namespace {
void append(py::handle mode, const char* name, double value) {
    py::object list = mode.attr(name);
    py::float_ item(value);
    // Only an exact list takes the direct call; a subclass keeps its own append.
    if (PyList_CheckExact(list.ptr())) {
        if (PyList_Append(list.ptr(), item.ptr()) != 0) throw py::error_already_set();
    } else {
        list.attr("append")(item);
    }
}
}  // namespace

void ModelSink::append_coefficients(std::size_t i, double fu, double fv, double fw) {
    append(modes_[i], "fu", fu);
    append(modes_[i], "fv", fv);
    append(modes_[i], "fw", fw);
}

}  // namespace brantel::vent
