/*
 * Runs one wind study with fixed inputs through the Python modules and exports its elements to a
 * VTK file. The wind model is built and turned first, the structure model is built on it, and
 * calcCoeffMod then stores on each element the uloc and vloc vectors that write_vtk reads.
 * Intermediate objects are bound in the module as they appear, so a failure part way leaves the
 * earlier names set.
 */
#include "ventspectral/meshout/script.hpp"

#include "common/module.hpp"
#include "common/outputs.hpp"
#include "ventspectral/meshout/vtk.hpp"

namespace brantel::meshout {

namespace {

using namespace pybind11::literals;

// ".<sep>SORTIES<sep>..." with the platform's separator.
py::str relative(py::handle sep, std::initializer_list<const char*> parts) {
    // With "/" as separator, {"SORTIES", "TEST"} gives "./SORTIES/TEST".
    py::str path(".");
    for (const char* part : parts) path = py::str(path + sep + py::str(part));
    return path;
}

void imports(py::module_& m) {
    for (const char* name : {"sys", "pickle", "collections", "numpy", "math", "os", "vent"})
        import_as(m, name, name);
    import_from(m, "mvent", "ModelVent", "ModelVent");
    import_from(m, "veltra", "ModelVentVELTRA", "ModelVentVELTRA");
    import_from(m, "geometrie", "Point", "Point");
}

}  // namespace

void run(py::module_& m) {
    imports(m);
    py::object os = m.attr("os");
    py::object sep = os.attr("sep");

    py::object modelv = m.attr("ModelVentVELTRA")("uref"_a = 31.3, "rho"_a = 1.18);
    m.attr("modelv") = modelv;
    m.attr("dir") = py::int_(90);
    py::object axis = m.attr("Point")(0, 1, 0);
    // Done before calcCoeffMod, which reads repvent for each element: turning the vertical x axis
    // (0, 0, 1) by 90 degrees about y gives (1, 0, 0).
    py::setattr(modelv, "repvent",
                modelv.attr("repvent").attr("rotate")(axis, m.attr("dir"), "degres"_a = true));

    py::object modelst = m.attr("vent").attr("ModelStructure")(modelv, py::str("TEST") + sep);
    m.attr("modelst") = modelst;

    py::str directory = relative(sep, {"SORTIES", "TEST"});
    m.attr("directory") = directory;
    // calcCoeffMod opens a file here before anything else and would fail without the folder.
    if (!py::bool_(os.attr("path").attr("exists")(directory))) os.attr("makedirs")(directory);
    py::print(directory);

    modelst.attr("calcCoeffMod")(py::none(), "aero"_a = false, "couplage"_a = false, "path"_a = directory);

    py::list structure(modelst.attr("structure"));
    write_file(relative(sep, {"SORTIES", "repres.vtk"}), [&](py::handle path) {
        py::object file = py::module_::import("builtins").attr("open")(path, "w");
        m.attr("file") = file;
        write_vtk(file, structure);
        file.attr("close")();
    });
    // An empty structure leaves `elem` and `i` unbound.
    if (!structure.empty()) {
        m.attr("elem") = structure[structure.size() - 1];
        m.attr("i") = py::int_(1);
    }
}

}  // namespace brantel::meshout
