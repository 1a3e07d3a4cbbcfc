#include <unordered_set>

#include "common/errors.hpp"
#include "modele/parts.hpp"

namespace brantel::modele {

bool compares_by_identity(py::handle d) {
    return Py_TYPE(d.ptr())->tp_richcompare == PyBaseObject_Type.tp_richcompare;
}

DofIndex::DofIndex(py::list ddls) : ddls_(std::move(ddls)) {
    where_.reserve(py::len(ddls_));
    py::ssize_t i = 0;
    for (py::handle d : ddls_) {
        by_identity_ = by_identity_ && compares_by_identity(d);
        where_.emplace(d.ptr(), i++);  // the first of repeated entries keeps its position
    }
}

py::ssize_t DofIndex::find(py::handle d) const {
    if (by_identity_ && compares_by_identity(d)) {
        auto it = where_.find(d.ptr());
        return it == where_.end() ? -1 : it->second;
    }
    py::ssize_t i = 0;
    for (py::handle x : ddls_) {
        const int eq = PyObject_RichCompareBool(x.ptr(), d.ptr(), Py_EQ);
        if (eq < 0) throw py::error_already_set();
        if (eq) return i;
        ++i;
    }
    return -1;
}

void DofIndex::append(py::handle d) {
    by_identity_ = by_identity_ && compares_by_identity(d);
    where_.emplace(d.ptr(), static_cast<py::ssize_t>(py::len(ddls_)));
    ddls_.append(d);
}

std::vector<py::list> element_dofs(py::handle elements, bool* called) {
    std::vector<py::list> out;
    for (py::handle elem : elements) {
        if (auto own = own_dofs(elem)) {
            out.push_back(std::move(*own));
        } else {
            if (called) *called = true;
            out.emplace_back(elem.attr("getddls")());
        }
    }
    return out;
}

void number_dofs(py::list ddls, const std::vector<py::list>& dofs) {
    // A DOF that no element returns any more (its node's relations were replaced) would leave a
    // zero row and column: it leaves the numbering instead.
    if (py::len(ddls) > 0) {
        py::list returned;
        for (const py::list& l : dofs)
            for (py::handle d : l) returned.append(d);
        const DofIndex in_elements(returned);
        py::list kept;
        for (py::handle d : ddls)
            if (in_elements.find(d) >= 0) kept.append(d);
        if (py::len(kept) != py::len(ddls))
            ddls[py::slice(0, static_cast<py::ssize_t>(py::len(ddls)), 1)] = kept;
    }

    DofIndex index(ddls);
    for (const py::list& l : dofs)
        for (py::handle d : l)
            if (index.find(d) < 0) index.append(d);
}

namespace {

py::list copy_of(py::handle list) {
    PyObject* copy = PySequence_List(list.ptr());
    if (!copy) throw py::error_already_set();
    return py::reinterpret_steal<py::list>(copy);
}

}  // namespace

Snapshot snapshot(py::handle model) {
    Snapshot s{copy_of(model.attr("elements")), copy_of(model.attr("ddls")), {}};
    const DofIndex index(s.ddls);
    s.pos = positions(index, element_dofs(s.elements));
    return s;
}

Snapshot numbered_snapshot(py::handle model) {
    Snapshot s{copy_of(model.attr("elements")), py::list(), {}};
    const std::vector<py::list> dofs = element_dofs(s.elements, &s.called);
    number_dofs(model.attr("ddls"), dofs);
    s.ddls = copy_of(model.attr("ddls"));
    s.pos = positions(DofIndex(s.ddls), dofs);
    return s;
}

std::vector<std::vector<int>> positions(const DofIndex& index, const std::vector<py::list>& dofs) {
    std::vector<std::vector<int>> out;
    out.reserve(dofs.size());
    for (const py::list& l : dofs) {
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
