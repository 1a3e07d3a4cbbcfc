// The element lookups of the wind computations without a pandas round trip per lookup: each
// table's columns are read once per call into doubles and interpolated in the core, with
// numpy.interp's results. An element whose `get` or `getscan` is not Element's own (a
// subclass or an instance that replaced it), or any element once the module's `np` is
// rebound, is asked through its method instead.
#pragma once
#include <pybind11/pybind11.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "wind/coefficients.hpp"

namespace brantel::vent {
namespace py = pybind11;

// The columns read so far, per table object, for one call.
class TableCache {
public:
    // numpy.asarray(table[label], float), read on first use.
    const std::vector<double>& column(py::handle table, const char* label);
    // `label in table` (a column label of a DataFrame), remembered.
    bool has(py::handle table, const char* label);

private:
    struct Table {
        py::object table;  // held, so that its address stays its key
        std::unordered_map<std::string, std::vector<double>> columns;
        std::unordered_map<std::string, bool> labels;
    };
    Table& entry(py::handle table);
    std::unordered_map<PyObject*, Table> tables_;
};

class ElementCoefficients : public wind::CoefficientSource {
public:
    ElementCoefficients(TableCache& cache, py::handle elem);
    double get(double angle, wind::Coef c) override;
    double getscan(double vred, wind::Scan s) override;

private:
    TableCache& cache_;
    py::handle elem_;
    py::object get_, getscan_;  // the element's own methods, null when they are Element's
    py::object carac_, scanlan_;
    bool carac_read_ = false, scanlan_read_ = false;
};

}  // namespace brantel::vent
