#include "common/number.hpp"
#include "common/tables.hpp"
#include "modele/parts.hpp"

namespace brantel::modele {

ElementMatrix::ElementMatrix(py::object m, std::size_t size) : m_(std::move(m)) {
    if (!py::isinstance<py::array>(m_)) return;
    py::array a = py::reinterpret_borrow<py::array>(m_);
    const char kind = a.dtype().kind();
    if (a.ndim() != 2 || (kind != 'f' && kind != 'i' && kind != 'u' && kind != 'b')) return;
    if (static_cast<std::size_t>(a.shape(0)) < size || static_cast<std::size_t>(a.shape(1)) < size) return;
    dense_ = float_array(m_);
    cols_ = static_cast<std::size_t>(dense_.shape(1));
    fast_ = true;
}

double ElementMatrix::at(std::size_t a, std::size_t b) const {
    if (fast_) return dense_.data()[a * cols_ + b];
    return as_double(m_[py::make_tuple(a, b)]);
}

}  // namespace brantel::modele
