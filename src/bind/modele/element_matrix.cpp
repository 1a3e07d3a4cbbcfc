/*
 * Gives element matrices one reader, straight from a float buffer for real numeric arrays and
 * through Python indexing for other objects. The symmetry and identity tests go through it, over
 * the leading size × size block.
 */
#include "common/number.hpp"
#include "common/tables.hpp"
#include "modele/parts.hpp"

namespace brantel::modele {

ElementMatrix::ElementMatrix(py::object m, std::size_t size) : m_(std::move(m)), size_(size) {
    if (!py::isinstance<py::array>(m_)) return;
    py::array a = py::reinterpret_borrow<py::array>(m_);
    const char kind = a.dtype().kind();
    if (a.ndim() != 2 || (kind != 'f' && kind != 'i' && kind != 'u' && kind != 'b')) return;
    if (static_cast<std::size_t>(a.shape(0)) < size || static_cast<std::size_t>(a.shape(1)) < size) return;
    const auto dense = float_array(m_);
    cols_ = static_cast<std::size_t>(dense.shape(1));
    data_ = dense.data();
    // Holding the converted array keeps data_ pointing at live memory.
    m_ = dense;
}

double ElementMatrix::at(std::size_t a, std::size_t b) const {
    // The stride is the array's full width: in a 12-wide array, at(1, 0) is data_[12] even when
    // size_ is 6.
    if (data_) return data_[a * cols_ + b];
    return as_double(m_[py::make_tuple(a, b)]);
}

bool ElementMatrix::symmetric() const {
    // A NaN off the diagonal counts as asymmetric.
    for (std::size_t a = 0; a < size_; ++a)
        for (std::size_t b = a + 1; b < size_; ++b)
            if (!(at(a, b) == at(b, a))) return false;
    return true;
}

bool ElementMatrix::identity() const {
    for (std::size_t a = 0; a < size_; ++a)
        for (std::size_t b = 0; b < size_; ++b)
            if (at(a, b) != (a == b ? 1.0 : 0.0)) return false;
    return true;
}

}  // namespace brantel::modele
