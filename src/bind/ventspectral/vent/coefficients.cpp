/*
 * Answers an element's coefficient lookups from columns held as doubles, or through the element's
 * own Python method when that has been replaced. ElementCoefficients makes this choice once, at
 * construction, for `get` and `getscan` separately. Elements sharing a table object also share its
 * columns through the TableCache, which must outlive them.
 */
#include "ventspectral/vent/coefficients.hpp"

#include <pybind11/numpy.h>

#include "common/errors.hpp"
#include "common/number.hpp"
#include "common/pyclass.hpp"
#include "common/tables.hpp"
#include "ventspectral/vent/parts.hpp"
#include "wind/interp.hpp"

namespace brantel::vent {

// References into an unordered_map survive later insertions, so the returned entry stays usable
// while other tables are added.
TableCache::Table& TableCache::entry(py::handle table) {
    auto found = tables_.find(table.ptr());
    if (found != tables_.end()) return found->second;
    Table& t = tables_[table.ptr()];
    t.table = py::reinterpret_borrow<py::object>(table);
    return t;
}

// The reference stays valid when further columns are read, which the lookups below rely on when
// they hold two at once. A refused column is not stored, so asking again raises again.
const std::vector<double>& TableCache::column(py::handle table, const char* label) {
    Table& t = entry(table);
    auto found = t.columns.find(label);
    if (found != t.columns.end()) return found->second;
    const FloatArray array = file_column_array(table[py::str(label)], std::string("column '") + label + "'");
    // numpy.interp's own refusals of a column that is not one-dimensional
    if (array.ndim() > 1) raise(PyExc_ValueError, "object too deep for desired array");
    if (array.ndim() < 1) raise(PyExc_ValueError, "object of too small depth for desired array");
    return t.columns.emplace(label, std::vector<double>(array.data(), array.data() + array.size()))
        .first->second;
}

bool TableCache::has(py::handle table, const char* label) {
    Table& t = entry(table);
    auto found = t.labels.find(label);
    if (found != t.labels.end()) return found->second;
    // A negative answer is remembered too.
    return t.labels.emplace(label, contains(table, py::str(label))).first->second;
}

namespace {
// The element's method `name`, or null when it is Element's own bound to the element and the
// module's `np` is still numpy: Element's lookups call np.interp through that name, so a
// rebound `np` must be reached through the method.
py::object own_method(py::handle elem, const char* name, py::handle native) {
    py::object method = elem.attr(name);
    if (!is_bound(method, native)) return method;
    const LateName& np = names().np;
    return np.is_native(np.get()) ? py::object() : method;
}
}  // namespace

// `elem` is only borrowed: the caller keeps it alive while this object is in use.
ElementCoefficients::ElementCoefficients(TableCache& cache, py::handle elem)
    : cache_(cache),
      elem_(elem),
      get_(own_method(elem, "get", element_get())),
      getscan_(own_method(elem, "getscan", element_getscan())) {}

double ElementCoefficients::get(double angle, wind::Coef c) {
    if (get_) return as_double(get_(angle, wind::label(c)));
    // Read on the first table lookup, then kept; an element with its own `get` does not have
    // `carac` read here.
    if (!carac_read_) {
        carac_ = elem_.attr("carac");
        carac_read_ = true;
    }
    const std::vector<double>& xp = cache_.column(carac_, "ANGLE");
    return wind::interp(angle, xp, cache_.column(carac_, wind::label(c)));
}

double ElementCoefficients::getscan(double vred, wind::Scan s) {
    if (getscan_) return as_double(getscan_(vred, wind::label(s)));
    if (!scanlan_read_) {
        scanlan_ = elem_.attr("scanlan");
        scanlan_read_ = true;
    }
    // No table, or a table without this column, counts as a zero coefficient. A table that has the
    // column but lacks "Vred" is still an error, raised by the read below.
    if (scanlan_.is_none() || !cache_.has(scanlan_, wind::label(s))) return 0;
    const std::vector<double>& xp = cache_.column(scanlan_, "Vred");
    return wind::interp(vred, xp, cache_.column(scanlan_, wind::label(s)));
}

}  // namespace brantel::vent
