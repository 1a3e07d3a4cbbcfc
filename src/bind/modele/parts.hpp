// What the files of brantel.modele share: the DOF numbering and the element matrices.
#pragma once
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "modele/own_beam.hpp"

namespace brantel::modele {
namespace py = pybind11;

// Positions of DOF objects in a list or a tuple, found as `in` and list.index find them (the first
// equal entry). DOFs that compare by identity, as geometrie's do, are found through a hash of the
// objects; others by the interpreter's == over the entries, whose code may change a list: it is
// then read afresh, entry by entry, and indexed again.
class DofIndex {
  public:
    explicit DofIndex(py::object ddls);
    // The position of d, or -1.
    py::ssize_t find(py::handle d);
    // Appends d to the list (and to the index).
    void append(py::handle d);

  private:
    void index();
    py::object ddls_;
    bool by_identity_ = true;
    std::unordered_map<PyObject*, py::ssize_t> where_;
};

// True when objects of d's type are equal only to themselves.
bool compares_by_identity(py::handle d);

// The items of a sequence, as a tuple of its own: what a caller's code cannot change while it is
// read (a list it holds can be emptied under a loop that runs its code).
py::tuple tuple_of(py::handle sequence);

// Each element's DOF objects, in elements order, as its getddls() returns them (a copy, whatever
// the caller keeps of the list); `called`, when given, is set when some element's getddls() was
// called rather than read natively.
std::vector<py::tuple> element_dofs(const py::tuple& elements, bool* called = nullptr);

// The numbering: DOFs that no element returns leave the list, the others keep their order, and
// DOFs met for the first time are appended in order of first appearance.
void number_dofs(py::list ddls, const std::vector<py::tuple>& dofs);

// The global position of each DOF of each element; ValueError "<d> is not in list" as
// list.index raises it.
std::vector<std::vector<int>> positions(DofIndex& index, const std::vector<py::tuple>& dofs);

// What an assembly works on, taken as it starts: an element method may add elements or DOFs to
// the model, and the assembly reads neither (no table is followed past its end), while the solve
// writes its results to the DOFs it solved. The next numbering takes the new ones in.
struct Snapshot {
    py::tuple elements;  // the model's list as the assembly starts
    py::tuple ddls;      // the model's list once numbered
    std::vector<std::vector<int>> pos;  // positions(...) of every element's DOFs in ddls
    bool called = false;                // some getddls() ran as a call
};
Snapshot snapshot(py::handle model);
// ass_ddl_ and the snapshot from one call of every element's getddls().
Snapshot numbered_snapshot(py::handle model);

// The entries of one element matrix, read through the buffer when it is a plain 2-d array of
// numbers large enough, and through matrix[a, b] otherwise (numpy's IndexError included); or
// entries held natively, row-major with `cols` columns.
class ElementMatrix {
  public:
    ElementMatrix(py::object m, std::size_t size);
    ElementMatrix(const double* entries, std::size_t size, std::size_t cols)
        : data_(entries), size_(size), cols_(cols) {}
    double at(std::size_t a, std::size_t b) const;
    // Whether the leading size × size block is exactly symmetric, or exactly the identity.
    bool symmetric() const;
    bool identity() const;

  private:
    py::object m_;                  // the matrix, or the float array read in its place
    const double* data_ = nullptr;  // the entries, when read directly
    std::size_t size_ = 0, cols_ = 0;
};

// What the element passes of a solve leave behind: each own beam's local frame from the stiffness
// pass, and whether any element method ran as a call (a caller's code, which may change anything
// the model holds).
struct Trace {
    std::vector<LocalFrame> locals;
    bool called = false;
};

// Calls the method named felem on every element of the snapshot (getattr's own errors for a name
// that is no text or no method) and hands each one's matrix to each(element number, matrix); an
// own beam's matrix is computed in place of its call. `trace`, when given, records the pass.
template <class Each>
void for_each_matrix(const Snapshot& s, py::handle felem, Each each, Trace* trace = nullptr) {
    const OwnMatrix own = own_matrix(felem);
    if (trace) trace->locals.resize(s.pos.size());
    frame::Mat6 K;
    std::size_t e = 0;
    for (py::handle elem : s.elements) {
        const std::size_t size = s.pos[e].size();
        std::size_t cols = 0;
        if (const double* block = own_block(elem, own, size, K, cols, trace ? &trace->locals[e] : nullptr)) {
            each(e++, ElementMatrix(block, size, cols));
        } else {
            if (trace) trace->called = true;
            const ElementMatrix M(py::getattr(elem, felem)(), size);
            each(e++, M);
        }
    }
}

// add(idx[a], idx[b], entry(a, b)) for every entry [a, b] of an element with global positions idx.
template <class Entry, class Add>
void scatter(const std::vector<int>& idx, Entry entry, Add add) {
    for (std::size_t a = 0; a < idx.size(); ++a)
        for (std::size_t b = 0; b < idx.size(); ++b) add(idx[a], idx[b], entry(a, b));
}

// for_each_matrix entry by entry: add(i, j, value) with the global row and column of each.
template <class Add>
void for_each_entry(const Snapshot& s, py::handle felem, Add add) {
    for_each_matrix(s, felem, [&](std::size_t e, const ElementMatrix& M) {
        scatter(s.pos[e], [&](std::size_t a, std::size_t b) { return M.at(a, b); }, add);
    });
}

void define_model(py::module_& m);

}  // namespace brantel::modele
