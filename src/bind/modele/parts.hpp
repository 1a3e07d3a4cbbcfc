// What the files of brantel.modele share: the DOF numbering and the element matrices.
#pragma once
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "common/eqsys.hpp"

namespace brantel::modele {
namespace py = pybind11;

// Positions of DOF objects in a list, found as `in` and list.index find them (the first equal
// entry). DOFs that compare by identity, as geometrie's do, are found through a hash of the
// objects; others by the interpreter's == over the list.
class DofIndex {
  public:
    explicit DofIndex(py::list ddls);
    // The position of d, or -1.
    py::ssize_t find(py::handle d) const;
    // Appends d to the list (and to the index).
    void append(py::handle d);
    std::size_t size() const { return static_cast<std::size_t>(py::len(ddls_)); }

  private:
    py::list ddls_;
    bool by_identity_ = true;
    std::unordered_map<PyObject*, py::ssize_t> where_;
};

// True when objects of d's type are equal only to themselves.
bool compares_by_identity(py::handle d);

// Each element's DOF objects, in elements order, as its getddls() returns them.
std::vector<py::list> element_dofs(py::handle elements);

// The numbering: DOFs that no element returns leave the list, the others keep their order, and
// DOFs met for the first time are appended in order of first appearance.
void number_dofs(py::list ddls, const std::vector<py::list>& dofs);

// The global position of each DOF of each element; ValueError "<d> is not in list" as
// list.index raises it.
std::vector<std::vector<int>> positions(const DofIndex& index, const std::vector<py::list>& dofs);

// Calls the method named felem on every element (getattr's own errors for a name that is no
// text or no method) and hands each entry [a, b] (a, b below the element's DOF count) to
// add(i, j, value) with its global row and column.
template <class Add>
void for_each_entry(py::handle elements, py::handle felem, const std::vector<std::vector<int>>& pos, Add add);

// The entries of one element matrix, read through the buffer when it is a plain 2-d array of
// numbers large enough, and through matrix[a, b] otherwise (numpy's IndexError included).
class ElementMatrix {
  public:
    ElementMatrix(py::object m, std::size_t size);
    double at(std::size_t a, std::size_t b) const;

  private:
    py::object m_;
    py::array_t<double> dense_;
    std::size_t cols_ = 0;
    bool fast_ = false;
};

template <class Add>
void for_each_entry(py::handle elements, py::handle felem, const std::vector<std::vector<int>>& pos,
                    Add add) {
    std::size_t e = 0;
    for (py::handle elem : elements) {
        const std::vector<int>& idx = pos[e++];
        const ElementMatrix M(py::getattr(elem, felem)(), idx.size());
        for (std::size_t a = 0; a < idx.size(); ++a)
            for (std::size_t b = 0; b < idx.size(); ++b) add(idx[a], idx[b], M.at(a, b));
    }
}

void define_model(py::module_& m);

}  // namespace brantel::modele
