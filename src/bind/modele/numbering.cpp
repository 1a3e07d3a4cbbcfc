/*
 * Keeps the model's list of DOFs in step with what its elements return, and turns each element's
 * DOFs into positions in that list. Numbering first drops the DOFs no longer returned, then
 * appends new ones in element order; a snapshot then freezes elements, DOFs and positions for
 * assembly. Lookups go through an index that hashes addresses while equality is plain identity and
 * compares entry by entry otherwise.
 */
#include <unordered_set>

#include "common/errors.hpp"
#include "modele/parts.hpp"

namespace brantel::modele {

// A class with its own __eq__ has another slot here, so its equal but distinct objects are not
// missed by an address lookup.
bool compares_by_identity(py::handle d) {
    return Py_TYPE(d.ptr())->tp_richcompare == PyBaseObject_Type.tp_richcompare;
}

py::tuple tuple_of(py::handle sequence) {
    PyObject* copy = PySequence_Tuple(sequence.ptr());
    if (!copy) throw py::error_already_set();
    return py::reinterpret_steal<py::tuple>(copy);
}

DofIndex::DofIndex(py::object ddls) : ddls_(std::move(ddls)) {
    // A list is kept by reference, so append reaches the caller's own list.
    if (!PyList_Check(ddls_.ptr()) && !PyTuple_Check(ddls_.ptr())) ddls_ = tuple_of(ddls_);
    index();
}

// The positions of the entries, which hold them while the index is used: no code runs while the
// entries are read, and where a comparison runs some, the index is made again.
void DofIndex::index() {
    where_.clear();
    const py::ssize_t n = PySequence_Fast_GET_SIZE(ddls_.ptr());
    where_.reserve(static_cast<std::size_t>(n));
    PyObject** items = PySequence_Fast_ITEMS(ddls_.ptr());
    for (py::ssize_t i = 0; i < n; ++i) {
        by_identity_ = by_identity_ && compares_by_identity(items[i]);
        where_.emplace(items[i], i);  // the first of repeated entries keeps its position
    }
}

py::ssize_t DofIndex::find(py::handle d) {
    if (by_identity_ && compares_by_identity(d)) {
        auto it = where_.find(d.ptr());
        return it == where_.end() ? -1 : it->second;
    }
    // Each entry read afresh and held while compared: the comparison may change the list.
    py::ssize_t found = -1;
    for (py::ssize_t i = 0; i < PySequence_Fast_GET_SIZE(ddls_.ptr()); ++i) {
        const auto x = py::reinterpret_borrow<py::object>(PySequence_Fast_GET_ITEM(ddls_.ptr(), i));
        const int eq = PyObject_RichCompareBool(x.ptr(), d.ptr(), Py_EQ);
        if (eq < 0) throw py::error_already_set();
        if (eq) {
            found = i;
            break;
        }
    }
    // Those comparisons may have changed the list, which would leave the map with stale positions
    // or addresses.
    if (by_identity_ && PyList_Check(ddls_.ptr())) index();
    return found;
}

void DofIndex::append(py::handle d) {
    by_identity_ = by_identity_ && compares_by_identity(d);
    // Taken before the append, the size is the new entry's position: 3 for a list of three.
    where_.emplace(d.ptr(), PyList_GET_SIZE(ddls_.ptr()));
    if (PyList_Append(ddls_.ptr(), d.ptr()) < 0) throw py::error_already_set();
}

std::vector<py::tuple> element_dofs(const py::tuple& elements, bool* called) {
    std::vector<py::tuple> out;
    out.reserve(elements.size());
    for (py::handle elem : elements) {
        if (auto own = own_dofs(elem)) {
            out.push_back(std::move(*own));
        } else {
            // Lets the solve know that a caller's code may have run, in which case it does not
            // reuse the local frames for end forces.
            if (called) *called = true;
            out.push_back(tuple_of(elem.attr("getddls")()));
        }
    }
    return out;
}

void number_dofs(py::list ddls, const std::vector<py::tuple>& dofs) {
    // A DOF that no element returns any more (its node's relations were replaced) would leave a
    // zero row and column: it leaves the numbering instead.
    if (py::len(ddls) > 0) {
        py::list returned;
        for (const py::tuple& l : dofs)
            for (py::handle d : l) returned.append(d);
        DofIndex in_elements(returned);
        const py::tuple numbered = tuple_of(ddls);
        py::list kept;
        for (py::handle d : numbered)
            if (in_elements.find(d) >= 0) kept.append(d);
        // Assigning the slice changes the list in place, so the model keeps the same list object.
        // With ddls [p, q, r] and elements returning (q, r) and (r, s), it becomes [q, r], and s
        // is then appended at position 2.
        if (py::len(kept) != numbered.size())
            ddls[py::slice(0, static_cast<py::ssize_t>(py::len(ddls)), 1)] = kept;
    }

    // Built only after the removal, which shifts positions.
    DofIndex index(ddls);
    for (const py::tuple& l : dofs)
        for (py::handle d : l)
            if (index.find(d) < 0) index.append(d);
}

// Numbers nothing: a DOF absent from the model's list raises ValueError in positions.
Snapshot snapshot(py::handle model) {
    Snapshot s{tuple_of(model.attr("elements")), tuple_of(model.attr("ddls")), {}};
    DofIndex index(s.ddls);
    s.pos = positions(index, element_dofs(s.elements));
    return s;
}

Snapshot numbered_snapshot(py::handle model) {
    Snapshot s{tuple_of(model.attr("elements")), py::tuple(), {}};
    // Each element is asked once, and the same tuples serve both numbering and positions.
    const std::vector<py::tuple> dofs = element_dofs(s.elements, &s.called);
    number_dofs(model.attr("ddls"), dofs);
    // Read after numbering, which may have changed the list.
    s.ddls = tuple_of(model.attr("ddls"));
    DofIndex index(s.ddls);
    s.pos = positions(index, dofs);
    return s;
}

std::vector<std::vector<int>> positions(DofIndex& index, const std::vector<py::tuple>& dofs) {
    std::vector<std::vector<int>> out;
    out.reserve(dofs.size());
    for (const py::tuple& l : dofs) {
        std::vector<int> idx;
        for (py::handle d : l) {
            const py::ssize_t i = index.find(d);
            if (i < 0) raise(PyExc_ValueError, py::repr(d).cast<std::string>() + " is not in list");
            idx.push_back(static_cast<int>(i));
        }
        out.push_back(std::move(idx));
    }
    return out;
}

}  // namespace brantel::modele
