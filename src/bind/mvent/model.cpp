// ModelVent: the formulas are in the core (windmodel/); the instance holds the parameters as
// plain attributes, read at each call, so a script may change them between studies.
#include "mvent/model.hpp"

#include "common/late.hpp"
#include "common/number.hpp"
#include "common/points.hpp"
#include "common/pyclass.hpp"
#include "common/wind_errors.hpp"
#include "windmodel/power_law.hpp"

namespace brantel::mvent {

namespace {

using geometry::Vec3;

// Assigned at the end of bind_model_vent, and used by init only when the constructor receives no
// repvent.
LateName Repere;

// Both end points are read again at each call and nothing is cached, so an element whose points
// have moved gives its new midpoint.
Vec3 middle(py::handle elem) {
    return windmodel::midpoint(point_values(elem.attr("ptA")), point_values(elem.attr("ptB")));
}

// Item i of the parameter sequence `name` (i as given: the interpreter's indexing).
double component(py::handle self, const char* name, py::handle i) {
    // i stays a Python object up to here, so a negative index counts from the end: with the
    // default lengths, -1 gives 15.0. An index past the end raises the sequence's own IndexError.
    py::object item = self.attr(name)[i];
    return as_double(item);
}

// The values fill Profile by position: uref, zref, alpha, zmin must stay in the order of its
// fields, since a swap of two doubles would compile without complaint.
windmodel::Profile profile(py::handle self) {
    return {as_double(self.attr("uref")), as_double(self.attr("zref")), as_double(self.attr("alpha")),
            as_double(self.attr("zmin"))};
}

// Only the height of the midpoint counts. With the default parameters, z = 10 gives 30 m/s, and
// any z below zmin = 1 is taken as 1, which gives 30*(1/10)**0.16, about 20.8 m/s.
double U(py::handle self, py::handle elem) {
    const windmodel::Profile p = profile(self);
    return windmodel::Umean(p, middle(elem).z);
}

// Called for every pair of elements at every frequency of a response: each midpoint and the
// profile are read once, for the distance and both mean speeds.
double coherence(py::handle self, py::handle f, py::handle ek, py::handle el, py::handle i) {
    const Vec3 mk = middle(ek), ml = middle(el);
    const windmodel::Profile p = profile(self);
    return windmodel::coherence(component(self, "decays", i), as_double(f), windmodel::distance(mk, ml),
                                windmodel::Umean(p, mk.z), windmodel::Umean(p, ml.z));
}

// One value per entry of intensities, however many the script has set. With the defaults and u =
// 30, the list is about 4.5, 3.6, 2.4.
py::list sigmas(py::handle self, double u) {
    py::list out;
    for (py::handle intensity : self.attr("intensities")) out.append(py::float_(as_double(intensity) * u));
    return out;
}

// Serves correlation, which needs nothing else of the elements; coherence keeps the two midpoints
// itself because it also needs their heights.
double distance(py::handle ek, py::handle el) { return windmodel::distance(middle(ek), middle(el)); }

// names[k] receives a[k], so this list must follow the order of the parameters declared for
// __init__ in bind_model_vent. The rho argument is stored as air: an instance attribute named rho
// would hide the method rho(elem).
void init(py::handle self, const std::vector<py::object>& a) {
    const char* names[] = {"uref", "zref", "alpha", "air", "zmin", "intensities", "lengths", "decays"};
    for (std::size_t k = 0; k < std::size(names); ++k) py::setattr(self, names[k], a[k]);
    // Each instance built without a frame gets a new Repere of its own, so changing one model's
    // frame leaves the others alone. A frame that is given is kept as the same object, not copied.
    py::setattr(self, "repvent", a[8].is_none() ? Repere.get()() : a[8]);
}

}  // namespace

void bind_model_vent(py::module_& m) {
    translate_wind_errors();
    py::object cls = make_class(
        m, "ModelVent", py::tuple(),
        "Turbulent wind over flat ground.\n"
        "\n"
        "    repvent: the wind frame (its x axis is the mean wind direction)\n"
        "    rho(elem): air density (kg/m3), the constructor's rho\n"
        "    U(elem): mean speed at the element's mid-height, uref*(max(z, zmin)/zref)**alpha (m/s)\n"
        "    spectre(f, elem, i): one-sided spectrum per hertz of component i (0 = u, 1 = v, 2 = w),\n"
        "        s**2*6.8*(L/U)/(1 + 10.2*f*L/U)**(5/3), s = intensities[i]*U, L = lengths[i]\n"
        "    coherence(f, ek, el, i): exp(-4*decays[i]*f*d/(Uk + Ul)), d the distance of the midpoints\n"
        "    correlation(ek, el, i): exp(-d/lengths[i])\n"
        "    coefspectre(elem): (U, [intensities[i]*U for each component])\n");
    // The default sequences are tuples, shared by all the instances that use them: a script
    // changes a component by assigning a whole new sequence to the attribute, not by writing into
    // it.
    add_method(cls, "__init__",
               {param("uref", 30.0), param("zref", 10.0), param("alpha", 0.16), param("rho", 1.225),
                param("zmin", 1.0), param("intensities", py::make_tuple(0.15, 0.12, 0.08)),
                param("lengths", py::make_tuple(150.0, 50.0, 15.0)),
                param("decays", py::make_tuple(10.0, 8.0, 6.0)), param("repvent", py::none())},
               [](py::handle self, const std::vector<py::object>& a) {
                   init(self, a);
                   return py::none();
               });
    // Returns the stored air attribute as it is, without converting it to a float; elem is
    // accepted but plays no part.
    add_method(cls, "rho", {param("elem")},
               [](py::handle self, const std::vector<py::object>&) { return py::object(self.attr("air")); });
    add_method(cls, "U", {param("elem")}, [](py::handle self, const std::vector<py::object>& a) {
        return py::object(py::float_(U(self, a[0])));
    });
    // The speed is computed once and serves for both results. It comes from the native U above,
    // not from self.U, so a subclass that overrides U does not change what coefspectre, spectre or
    // coherence use.
    add_method(cls, "coefspectre", {param("elem")}, [](py::handle self, const std::vector<py::object>& a) {
        const double u = U(self, a[0]);
        return py::object(py::make_tuple(u, sigmas(self, u)));
    });
    // The intensity is passed as a plain ratio along with the speed; s = intensities[i]*U is
    // formed from the two, so it must not be multiplied by U beforehand.
    add_method(cls, "spectre", {param("f"), param("elem"), param("i")},
               [](py::handle self, const std::vector<py::object>& a) {
                   return py::object(py::float_(windmodel::spectre(component(self, "intensities", a[2]),
                                                                   component(self, "lengths", a[2]),
                                                                   as_double(a[0]), U(self, a[1]))));
               });
    add_method(cls, "coherence", {param("f"), param("ek"), param("el"), param("i")},
               [](py::handle self, const std::vector<py::object>& a) {
                   return py::object(py::float_(coherence(self, a[0], a[1], a[2], a[3])));
               });
    add_method(cls, "correlation", {param("ek"), param("el"), param("i")},
               [](py::handle self, const std::vector<py::object>& a) {
                   return py::object(py::float_(
                       windmodel::correlation(component(self, "lengths", a[2]), distance(a[0], a[1]))));
               });
    Repere = LateName(m, "Repere");
}

}  // namespace brantel::mvent
