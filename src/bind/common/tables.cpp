#include "common/tables.hpp"

namespace brantel {

py::object read_semicolon_table(py::handle file) {
    using namespace pybind11::literals;
    static py::handle read_csv = py::object(py::module_::import("pandas").attr("read_csv")).release();
    return read_csv(file, "sep"_a = " *; *", "engine"_a = "python");
}

py::object read_semicolon_table(py::handle file, const char* comment) {
    using namespace pybind11::literals;
    static py::handle read_csv = py::object(py::module_::import("pandas").attr("read_csv")).release();
    return read_csv(file, "sep"_a = " *; *", "engine"_a = "python", "comment"_a = comment);
}

std::vector<double> to_doubles(py::handle values) {
    auto array = py::array_t<double, py::array::c_style | py::array::forcecast>::ensure(values);
    if (!array) throw py::error_already_set();
    return std::vector<double>(array.data(), array.data() + array.size());
}

py::array_t<double> to_array(const std::vector<double>& values) {
    py::array_t<double> array(static_cast<py::ssize_t>(values.size()));
    std::copy(values.begin(), values.end(), array.mutable_data());
    return array;
}

}  // namespace brantel
