// ModelStructure.calcCoeffMod: element wind loads and load lines, modal force coefficients,
// aerodynamic damping and stiffness. The arithmetic runs in the core (wind/); this file
// sequences the calls to the wind model and the elements, and writes the files.
#include "common/compare.hpp"
#include "common/number.hpp"
#include "common/outputs.hpp"
#include "common/points.hpp"
#include "common/pyclass.hpp"
#include "common/text.hpp"
#include "ventspectral/vent/coefficients.hpp"
#include "ventspectral/vent/modal_access.hpp"
#include "ventspectral/vent/parts.hpp"
#include "wind/element_wind.hpp"
#include "wind/modal.hpp"

namespace brantel::vent {

namespace {

using wind::Coef;

py::list labels(std::initializer_list<const char*> names) {
    py::list list;
    for (const char* name : names) list.append(py::str(name));
    return list;
}

// Keeps the elements whose name `filtre` accepts; the structure is replaced only once the new
// list is complete.
void apply_filter(py::handle self, const py::object& filtre) {
    if (!py_compare(filtre, Py_None, Py_NE)) return;
    py::list kept;
    for (py::handle elem : self.attr("structure")) {
        if (py::bool_(filtre(elem.attr("name")))) kept.append(elem);
    }
    py::setattr(self, "structure", kept);
}

// The load lines of one element: one line for a cable ("CA*", named without its last four
// characters), else the global load line and the torsion line.
std::string load_lines(py::handle name, bool cable, const wind::ElementWind& w) {
    const std::string forces =
        " UNIF GL FX " + float_str(w.fstat.x) + " FY " + float_str(w.fstat.y) + " FZ " + float_str(w.fstat.z);
    if (cable) {
        py::object shortened = name[py::slice(std::nullopt, -4, std::nullopt)];
        return py_str(shortened) + forces + " CO 0.20\n";
    }
    const std::string label = py_str(name);
    return label + forces + "\n" + label + " UNIF LO CX " + float_str(w.mstat) + "\n";
}

// The element's row of the characteristics table; its "U" cell asks the wind model again.
py::list characteristics_row(py::handle elem, py::handle name, py::handle mvent, const wind::ElementWind& w,
                             py::handle rho, py::handle b, wind::CoefficientSource& coefficients) {
    py::object milieu = elem.attr("milieu");
    py::list row;
    for (py::handle cell : {py::object(py::reinterpret_borrow<py::object>(name)),
                            py::object(milieu[py::int_(0)]), py::object(milieu[py::int_(1)]),
                            py::object(milieu[py::int_(2)]), py::object(py::float_(w.Lelem))}) {
        row.append(cell);
    }
    row.append(mvent.attr("U")(elem));
    for (py::handle cell : {py::object(py::float_(w.Uvent)), py::object(py::float_(w.Ulong)),
                            py::reinterpret_borrow<py::object>(rho), py::reinterpret_borrow<py::object>(b),
                            py::object(py::float_(w.ie))}) {
        row.append(cell);
    }
    for (Coef c : {Coef::CX, Coef::CZ, Coef::CM, Coef::DCX, Coef::DCZ, Coef::DCM}) {
        row.append(py::float_(coefficients.get(w.ie, c)));
    }
    return row;
}

// Element names, then per mode k its three coefficient lists, entry e in row e: entries beyond
// the last row are dropped, and a table without rows stays without rows.
py::object modal_force_table(py::module_& pd, const py::list& names, const std::vector<py::object>& modes) {
    py::dict columns;
    columns["ELEMENT"] = names;
    for (std::size_t i = 0; i < modes.size(); ++i) {
        const std::string prefix = "MODE " + std::to_string(i + 1);
        for (auto [list, suffix] : {std::pair{"fu", " FU"}, {"fv", " FV"}, {"fw", " FW"}}) {
            columns[py::str(prefix + suffix)] = pd.attr("Series")(modes[i].attr(list));
        }
    }
    return pd.attr("DataFrame")(columns, py::arg("index") = pd.attr("RangeIndex")(py::len(names)));
}

// What the element loop gathers for the three tables.
struct Tables {
    py::list rows, names, defmod_rows, defmod_labels;
};

void write_tables(const Tables& t, py::handle path, const std::vector<py::object>& modes, Outputs& outputs) {
    py::module_ pd = py::module_::import("pandas");
    py::object result = pd.attr("DataFrame")(
        t.rows,
        py::arg("columns") = labels({"ELEMENT", "XM", "YM", "ZM", "L", "U", "Utrans", "Ulong", "Rho", "B",
                                     "ie", "CX", "CY", "CM", "DCX", "DCY", "DCZ"}),
        py::arg("index") = pd.attr("RangeIndex")(py::len(t.rows)));
    py::object forces_gen = modal_force_table(pd, t.names, modes);
    py::object def_mod = pd.attr("DataFrame")(
        t.defmod_rows,
        py::arg("columns") = labels({"ELEMENT", "MODE", "Dlong", "Dtrans", "Rotation", "DepLongi"}),
        py::arg("index") = t.defmod_labels);
    result.attr("to_csv")(outputs.temporary(in_folder(path, "Caracteristiques.csv")), py::arg("sep") = ";");
    forces_gen.attr("to_csv")(outputs.temporary(in_folder(path, "Forces_gen.csv")), py::arg("sep") = ";");
    def_mod.attr("sort_index")(py::arg("inplace") = true);
    def_mod.attr("to_csv")(outputs.temporary(in_folder(path, "Dep_mod.csv")), py::arg("sep") = ";");
}

// The modal terms as the model is built: every call adds its terms from zero, so that its
// results do not depend on what ran before it on the model (and the coefficient lists hold one
// entry per element of the structure that the call walks, the one Forces_gen.csv labels).
void clear_modal_terms(py::handle self, const std::vector<py::object>& modes) {
    for (const py::object& mode : modes) {
        py::setattr(mode, "fgen", py::int_(0));
        for (const char* list : {"fu", "fv", "fw"}) py::setattr(mode, list, py::list());
    }
    py::object zeros = py::module_::import("numpy").attr("zeros");
    const auto n = static_cast<py::ssize_t>(modes.size());
    for (const char* matrix : {"ains", "pins"}) py::setattr(self, matrix, zeros(py::make_tuple(n, n)));
}

// Everything after the load-line file is open; the file is closed by the caller.
void compute_and_write(py::handle self, const std::vector<py::object>& a, py::handle chainepyth,
                       Outputs& outputs) {
    apply_filter(self, a[0]);
    const wind::ModalOptions options{py::bool_(a[1]), py::bool_(a[2])};
    const double exp = as_double(a[4]);
    std::vector<py::object> modes;
    for (py::handle mode : self.attr("tabModes")) modes.push_back(py::reinterpret_borrow<py::object>(mode));
    const std::size_t nmodes = modes.size();
    clear_modal_terms(self, modes);

    py::object Point = names().Point.get();
    py::object fnmatch = names().fnmatch.get().attr("fnmatch");
    py::str cable_pattern("CA*");
    TableCache tables;
    ElementModes element_modes(modes);
    ModelSink sink(self, modes);
    Tables out;

    std::size_t ielem = 0;
    for (py::handle elem : self.attr("structure")) {
        py::object mvent = self.attr("mvent");
        wind::ElementWind w;
        w.repvent = frame_values(mvent.attr("repvent"));
        py::object rho = mvent.attr("rho")(elem);
        py::object U = mvent.attr("U")(elem);
        w.ptA = point_values(elem.attr("ptA"));
        w.ptB = point_values(elem.attr("ptB"));
        py::object b = elem.attr("b");
        w.rho = as_double(rho);
        w.U = as_double(U);
        w.b = as_double(b);
        w.exp = exp;
        wind::wind_frame(w);
        py::setattr(elem, "uloc", Point(w.uloc.x, w.uloc.y, w.uloc.z));
        py::setattr(elem, "vloc", Point(w.vloc.x, w.vloc.y, w.vloc.z));
        wind::longitudinal(w, as_double(mvent.attr("U")(elem)));

        ElementCoefficients coefficients(tables, elem);
        wind::static_loads(w, coefficients);
        py::object name = elem.attr("name");
        const bool cable = py::bool_(fnmatch(name, cable_pattern));
        chainepyth.attr("write")(py::str(load_lines(name, cable, w)));
        out.rows.append(characteristics_row(elem, name, mvent, w, rho, b, coefficients));
        out.names.append(name);

        element_modes.start(name);
        for (std::size_t i = 0; i < nmodes; ++i) {
            const wind::ModalDisplacement d =
                wind::modal_terms(w, i, nmodes, options, element_modes, coefficients, sink);
            out.defmod_rows.append(py::make_tuple(name, i + 1, d.dep.x, d.dep.y, d.dep.z, d.deplong));
            out.defmod_labels.append(ielem * nmodes + i);
        }
        ++ielem;
    }
    write_tables(out, a[3], modes, outputs);
}

py::object calc_coeff_mod(py::handle self, const std::vector<py::object>& a) {
    Outputs outputs;
    // Made first: a missing output folder stops the call before the model changes.
    py::object chainepyth = py::module_::import("builtins")
                                .attr("open")(outputs.temporary(in_folder(a[3], "Chargement.txt")), "w");
    try {
        compute_and_write(self, a, chainepyth, outputs);
    } catch (...) {
        try {
            chainepyth.attr("close")();
        } catch (py::error_already_set&) {
        }
        throw;
    }
    chainepyth.attr("close")();
    outputs.commit();
    return py::none();
}

}  // namespace

void bind_coeffmod(py::handle cls) {
    py::object os = py::module_::import("os");
    py::str output(py::str(".") + os.attr("sep") + py::str("SORTIES"));
    add_method(cls, "calcCoeffMod",
               {param("filtre", py::none()), param("aero", py::bool_(false)),
                param("couplage", py::bool_(false)), param("path", output), param("exp", py::int_(1))},
               calc_coeff_mod);
}

}  // namespace brantel::vent
