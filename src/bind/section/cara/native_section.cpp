/*
 * Copies a Python section into the core contour by contour, giving up with false at the first
 * piece that is not plain. read_section pairs contours with law lists, read_contour appends a
 * contour's points to the output, and LawLists then supplies the law index that closes the
 * contour. Points therefore always go in before their law.
 */
#include "section/cara/native_section.hpp"

#include <algorithm>
#include <array>
#include <span>

#include "common/native_law.hpp"
#include "common/number.hpp"
#include "common/sequence.hpp"

namespace brantel::cara {

std::optional<double> plain_number(py::handle x) {
    if (PyFloat_Check(x.ptr())) return PyFloat_AS_DOUBLE(x.ptr());
    return int_within(x, exact_int_limit);
}

namespace {

// The items of a plain list or tuple, borrowed.
std::span<PyObject*> items(PyObject* seq) {
    return {PySequence_Fast_ITEMS(seq), static_cast<std::size_t>(PySequence_Fast_GET_SIZE(seq))};
}

// One law list often serves many contours (the bars of a section): each distinct list is read
// once per section.
class LawLists {
  public:
    explicit LawLists(section::Section& out) : out_(out) {}

    // Lists match by identity, not equality: contours with laws A, A, B add two laws and get A's
    // index twice. A refused list is not remembered.
    std::optional<std::size_t> index_of(PyObject* list) {
        for (std::size_t k = 0; k < count_; ++k)
            if (seen_[k].first == list) return seen_[k].second;
        const std::optional<laws::Law> law = native_law(list);
        if (!law) return std::nullopt;
        const std::size_t index = out_.add_law(*law);
        if (count_ < seen_.size()) seen_[count_++] = {list, index};
        return index;
    }

  private:
    section::Section& out_;
    std::array<std::pair<PyObject*, std::size_t>, 8> seen_{};  // beyond eight, lists are read again
    std::size_t count_ = 0;
};

bool read_contour(PyObject* pts, section::Section& out) {
    for (PyObject* p : items(pts)) {
        // Items past the second are ignored: [1, 2, 9] reads as (1, 2).
        if (!plain_sequence(p) || PySequence_Fast_GET_SIZE(p) < 2) return false;
        PyObject* const* xy = PySequence_Fast_ITEMS(p);
        const std::optional<double> x = plain_number(xy[0]), y = plain_number(xy[1]);
        if (!x || !y) return false;
        out.add_point(*x, *y);
    }
    return true;
}

}  // namespace

bool read_section(py::handle toles, py::handle lois, section::Section& out) {
    // A false return can leave part of the new section in `out`.
    out.clear();
    if (!plain_sequence(toles) || !plain_sequence(lois)) return false;
    const std::span<PyObject*> contours = items(toles.ptr()), laws = items(lois.ptr());
    const std::size_t n = std::min(contours.size(), laws.size());
    LawLists lists(out);
    for (std::size_t c = 0; c < n; ++c) {
        PyObject* pts = contours[c];
        if (!plain_sequence(pts) || !read_contour(pts, out)) return false;
        // The points were still checked above, but an unreadable law list here does not refuse the
        // section.
        if (PySequence_Fast_GET_SIZE(pts) < 2) {  // no edge: the law is never asked
            out.drop_open_points();
            continue;
        }
        const std::optional<std::size_t> law = lists.index_of(laws[c]);
        if (!law) return false;
        out.end_contour(*law);
    }
    return true;
}

}  // namespace brantel::cara
