// Element: a Segment of the geometry module carrying the wind data of its element type.
//
// The class is built on the Python type Segment as the module's names hold it, so nothing of
// the geometry module's C++ types is shared; its own data live in the instance __dict__.
#include "common/pyclass.hpp"
#include "ventspectral/vent/parts.hpp"

namespace brantel::vent {

namespace {

py::handle native_get;
py::handle native_getscan;

// numpy.interp(x, table[abs], table[label], **options), the abscissa column taken first.
py::object interpolate(py::handle table, py::handle x, py::handle label, py::handle abs, py::dict options = {}) {
    py::object xp = table[abs];
    py::object fp = table[label];
    return names().np.get().attr("interp")(x, xp, fp, **options);
}

}  // namespace

py::handle element_get() { return native_get; }
py::handle element_getscan() { return native_getscan; }

void bind_element(py::module_& m) {
    py::object cls = make_class(m, "Element", py::make_tuple(m.attr("Segment")),
                                "Classe qui hérite des segments en lui ajoutant les caractéristiques au vent "
                                "(tableau carac)");
    add_method(cls, "__init__",
               {param("ptA"), param("ptB"), param("carac"), param("b"), param("name", py::str("")),
                param("scanlan", py::none())},
               [](py::handle self, const std::vector<py::object>& a) {
                   names().Segment.get().attr("__init__")(self, a[0], a[1]);
                   py::setattr(self, "carac", a[2]);
                   py::setattr(self, "scanlan", a[5]);
                   py::setattr(self, "b", a[3]);
                   py::setattr(self, "name", py::str(a[4]));
                   for (const char* unset : {"milieu", "milieugl", "uloc", "vloc"}) py::setattr(self, unset, py::none());
                   return py::none();
               });
    native_get = add_method(
                     cls, "get", {param("x"), param("label"), param("abs", py::str("ANGLE"))},
                     [](py::handle self, const std::vector<py::object>& a) {
                         return interpolate(self.attr("carac"), a[0], a[1], a[2]);
                     },
                     "Retourne l'interpolation linéaire en x de la colonne 'label'\n        x = angle")
                     .release();
    native_getscan = add_method(
                         cls, "getscan", {param("x"), param("label"), param("abs", py::str("Vred"))},
                         [](py::handle self, const std::vector<py::object>& a) -> py::object {
                             py::object scanlan = self.attr("scanlan");
                             if (scanlan.is_none() || !contains(scanlan, a[1])) return py::int_(0);
                             py::dict options;
                             options["period"] = py::none();
                             return interpolate(scanlan, a[0], a[1], a[2], options);
                         },
                         "Retourne l'interpolation linéaire en x de la colonne 'label'\n        x = Vitesse réduite")
                         .release();
}

}  // namespace brantel::vent
