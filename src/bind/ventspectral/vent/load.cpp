// ModelStructure.load: element types, elements and modes from the data folder.
#include <numbers>

#include "common/number.hpp"
#include "common/points.hpp"
#include "common/pyclass.hpp"
#include "common/tables.hpp"
#include "ventspectral/vent/parts.hpp"

namespace brantel::vent {

namespace {

py::object listdir(py::handle folder) { return py::module_::import("os").attr("listdir")(folder); }

// The columns of the study's tables that hold numbers (the others are labels and codes).
constexpr const char* type_columns[] = {"ANGLE", "CX", "CZ", "CL", "CM", "DCX", "DCZ", "DCM"};
constexpr const char* scanlan_columns[] = {"Vred", "H1", "H2", "H3", "H4", "H5", "H6", "A1", "A2", "A3",
                                           "A4",   "A5", "A6", "P1", "P2", "P3", "P4", "P5", "P6"};
constexpr const char* geometry_columns[] = {"XA", "YA", "ZA", "XB", "YB", "ZB", "B"};
constexpr const char* modal_columns[] = {"FREQ", "MASSE", "AMOR"};

// A table of the study whose given columns must hold numbers in every row, checked as it is
// read: a damaged file stops the study here, not as NaN loads and responses in its outputs.
py::object read_numbers(py::handle file, Labels labels, const char* comment = nullptr) {
    py::object table = comment ? read_semicolon_table(file, comment) : read_semicolon_table(file);
    require_numbers(table, file, labels);
    return table;
}

// Every "CARACTY<code>" of the data folder, with its "SCANLANTY<code>" when there is one.
void load_types(py::handle self, py::handle pathdon) {
    py::object fnmatch = names().fnmatch.get().attr("fnmatch");
    for (py::handle name : listdir(pathdon)) {
        if (!py::bool_(fnmatch(name, "CARACTY*")) || py::len(name) <= 7) continue;
        py::object code = name[py::slice(7, std::nullopt, std::nullopt)];
        self.attr("tabTypes")[code] = read_numbers(pathdon + name, type_columns, "#");
        py::object scan = py::str("SCANLANTY") + code;
        if (contains(listdir(pathdon), scan)) {
            self.attr("tabScan")[code] = read_numbers(pathdon + scan, scanlan_columns, "#");
        } else {
            py::print(py::str("PAS DE COEFFICIENTS DE SCANLAN POUR LE TYPE ") + code);
        }
    }
}

// One Element per row of GEOMODE, with its midpoint in the wind frame and in global axes.
void load_elements(py::handle self, py::handle case_folder) {
    py::object geo = read_numbers(in_folder(case_folder, "GEOMODE"), geometry_columns);
    const auto rows = py::len(geo);
    if (rows == 0) return;
    std::vector<py::list> column;
    for (const char* label : {"XA", "YA", "ZA", "XB", "YB", "ZB", "TY", "B", "EL"}) {
        column.push_back(geo.attr(label).attr("tolist")());
    }
    py::object Point = names().Point.get(), Element = names().Element.get();
    for (size_t r = 0; r < rows; ++r) {
        py::object ptA = Point(column[0][r], column[1][r], column[2][r]);
        py::object ptB = Point(column[3][r], column[4][r], column[5][r]);
        py::str code(column[6][r]);
        py::object elem = Element(ptA, ptB, py::arg("carac") = self.attr("tabTypes")[code],
                                  py::arg("b") = column[7][r], py::arg("name") = column[8][r]);
        const geometry::Vec3 mid = geometry::scale(0.5, point_values(ptA) + point_values(ptB));
        const geometry::Vec3 in_wind =
            geometry::to_local(mid, frame_values(self.attr("mvent").attr("repvent")));
        py::setattr(elem, "milieu", py::make_tuple(in_wind.x, in_wind.y, in_wind.z));
        py::setattr(elem, "milieugl", py::make_tuple(mid.x, mid.y, mid.z));
        py::object scan_tables = self.attr("tabScan");
        if (contains(scan_tables, code)) py::setattr(elem, "scanlan", scan_tables[code]);
        self.attr("structure").attr("append")(elem);
    }
}

// Mode i from row i - 1 of CARACMODE and the file MODE<i>, while that file exists.
void load_modes(py::handle self, py::handle case_folder) {
    py::object file = in_folder(case_folder, "CARACMODE");
    py::object table = read_semicolon_table(file, "#");
    py::object folder = in_folder(case_folder, "");
    py::object Mode = names().Mode.get();
    for (long i = 1; contains(listdir(folder), py::str("MODE" + std::to_string(i))); ++i) {
        py::int_ row(i - 1);
        require_numbers(table, file, modal_columns, i - 1);  // the rows of the modes only
        py::object pul = (PyNum(table.attr("FREQ")[row]) * 2 * std::numbers::pi).object();
        py::object mode = Mode(pul, table.attr("MASSE")[row], table.attr("AMOR")[row]);
        mode.attr("loaddef")(folder + py::str("MODE" + std::to_string(i)));
        self.attr("tabModes").attr("append")(mode);
    }
}

// After a further load, the aerodynamic matrices grow with the modes (keeping their terms),
// so that every mode has its row and column.
void fit_matrices(py::handle self) {
    const auto n = py::len(self.attr("tabModes"));
    py::object np = names().np.get();
    for (const char* name : {"ains", "pins"}) {
        if (!py::hasattr(self, name)) continue;  // the constructor sizes them after loading
        py::object matrix = self.attr(name);
        if (!py::isinstance(matrix, np.attr("ndarray")) || py::len(matrix.attr("shape")) != 2) continue;
        const auto rows = matrix.attr("shape")[py::int_(0)].cast<size_t>();
        const auto cols = matrix.attr("shape")[py::int_(1)].cast<size_t>();
        if (rows >= n && cols >= n) continue;
        py::object grown = np.attr("zeros")(py::make_tuple(std::max(n, rows), std::max(n, cols)));
        grown[py::make_tuple(py::slice(0, rows, 1), py::slice(0, cols, 1))] = matrix;
        py::setattr(self, name, grown);
    }
}

}  // namespace

void bind_load(py::handle cls) {
    add_method(cls, "load", {param("pathdon"), param("path")},
               [](py::handle self, const std::vector<py::object>& a) {
                   const py::object &pathdon = a[0], &path = a[1];
                   load_types(self, pathdon);
                   py::object case_folder = pathdon + path;
                   load_elements(self, case_folder);
                   load_modes(self, case_folder);
                   fit_matrices(self);
                   return py::none();
               });
}

}  // namespace brantel::vent
