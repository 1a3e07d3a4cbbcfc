// des_sigma_sec and des_sec: the section in its own plane, its stresses as a colour map cut to
// each contour, and its outlines.
//
// The extreme stresses at the contour points and the stresses of every grid node come from the
// core when the laws are lois's and the numbers plain; otherwise from the laws' own calls. The
// map always holds floats: a law whose first value is an int does not truncate the others.
#include <pybind11/numpy.h>

#include <cmath>

#include "common/errors.hpp"
#include "common/native_law.hpp"
#include "common/tables.hpp"
#include "section/cara/drawing_parts.hpp"
#include "section/cara/drawing_support.hpp"
#include "section/cara/unpack.hpp"
#include "section/stress_map.hpp"

namespace brantel::cara {

namespace {

using GenericExtremes = section::Extremes<PyNum>;

// The extremes over all contour points in the core, or nullopt when some contour, law or
// number is not plain, or a law would raise.
std::optional<section::Extremes<double>> native_extremes(py::handle section, py::handle lois,
                                                         const std::optional<section::Plane>& plane) {
    if (!plane || !PyList_CheckExact(section.ptr()) || !PyList_CheckExact(lois.ptr())) return std::nullopt;
    section::Extremes<double> ext(INFINITY, -INFINITY);
    bool plain = true;
    zip_each(section, lois, [&](py::handle contour, py::handle loi) {
        if (!plain) return;
        auto law = native_law(loi);
        auto pts = plain_contour(contour);
        if (!law || !pts) {
            plain = false;
            return;
        }
        try {
            const std::vector<double> s = section::point_stresses(*law, *plane, pts->x, pts->y);
            for (std::size_t i = 0; i < s.size(); ++i) ext.add(pts->x[i], pts->y[i], s[i]);
        } catch (const laws::Fault&) {
            plain = false;
        }
    });
    if (!plain) return std::nullopt;
    return ext;
}

GenericExtremes generic_extremes(py::handle section, py::handle lois, const PyNum& courby,
                                 const PyNum& courbx, const PyNum& epsm) {
    GenericExtremes ext(PyNum(INFINITY), PyNum(-INFINITY));
    zip_each(section, lois, [&](py::handle contour, py::handle loi) {
        for (py::handle point : contour) {
            auto [x_obj, y_obj] = unpack<2>(point);
            const PyNum x(x_obj), y(y_obj);
            py::object sigma = loi[py::int_(0)];
            ext.add(x, y, PyNum(sigma(section::strain_at(x, y, courby, courbx, epsm).object())));
        }
    });
    return ext;
}

GenericExtremes as_objects(const section::Extremes<double>& e) {
    GenericExtremes out(PyNum(e.smin), PyNum(e.smax));
    if (e.xmin) out.xmin = PyNum(*e.xmin), out.ymin = PyNum(*e.ymin);
    if (e.xmax) out.xmax = PyNum(*e.xmax), out.ymax = PyNum(*e.ymax);
    return out;
}

// The scatter reads xmin, xmax, ymin, ymax in this order: the first one never set is the
// local variable that a function holding them would find unbound.
void require_set(const GenericExtremes& e) {
    const char* missing = !e.xmin ? "xmin" : !e.xmax ? "xmax" : nullptr;
    if (missing)
        raise(PyExc_UnboundLocalError,
              std::string("local variable '") + missing + "' referenced before assignment");
}

// The stress at every node of `eps`: in the core when the law list is lois's and the strains
// a float array, else through np.vectorize of the stress element `sigma` with a float result.
py::object node_stresses(py::handle loi, py::handle sigma, py::handle eps, const DrawingNames& n) {
    static const py::handle ndarray = py::object(py::module_::import("numpy").attr("ndarray")).release();
    if (py::type::handle_of(eps).is(ndarray) && py::isinstance<py::array_t<double>>(eps)) {
        if (auto law = native_law(loi)) {
            auto in = float_array(eps);
            py::array_t<double> out(in.request().shape);
            try {
                section::strain_stresses(*law, in.data(), out.mutable_data(),
                                         static_cast<std::size_t>(in.size()));
                return out;
            } catch (const laws::Fault&) {
            }
        }
    }
    py::list otypes;
    otypes.append(py::module_::import("builtins").attr("float"));
    return n.np.get().attr("vectorize")(sigma, py::arg("otypes") = otypes)(eps);
}

// Clips the filled contour set to `poly`: the set itself where it is one collection (current
// matplotlib), each of its collections where it holds several (older releases).
void clip(py::handle cs, py::handle poly, const DrawingNames& n) {
    py::object collection = n.matplotlib.get().attr("collections").attr("Collection");
    if (py::isinstance(cs, collection)) {
        cs.attr("set_clip_path")(poly);
        return;
    }
    for (py::handle cont : cs.attr("collections")) cont.attr("set_clip_path")(poly);
}

void equal_aspect(py::handle plt) {
    plt.attr("gca")().attr("set_aspect")("equal", py::arg("adjustable") = "box");
}

void outline(py::handle plt, const Coordinates& c) {
    plt.attr("plot")(as_list(c.x), as_list(c.y), py::arg("color") = "k");
}

}  // namespace

py::object des_sigma_sec(py::object courby, py::object courbx, py::object epsm, py::object section,
                         py::object lois, py::object pas) {
    const DrawingNames& n = drawing_names();
    py::object cm = n.matplotlib.get().attr("colormaps")["RdYlBu_r"];

    const PyNum cy(courby), cx(courbx), em(epsm);
    auto native = native_extremes(section, lois, plain_plane(courby, courbx, epsm));
    const GenericExtremes ext = native ? as_objects(*native) : generic_extremes(section, lois, cy, cx, em);
    require_set(ext);

    py::object mpl = n.matplotlib.get(), np = n.np.get(), plt = n.plt.get();
    py::object normalize = mpl.attr("colors").attr("Normalize")(py::arg("vmin") = ext.smin.object(),
                                                                py::arg("vmax") = ext.smax.object());
    py::object v = np.attr("linspace")(ext.smin.object(), ext.smax.object(), 10, py::arg("endpoint") = true);
    py::object poub = plt.attr("scatter")(
        as_list(std::vector<PyNum>{*ext.xmin, *ext.xmax}), as_list(std::vector<PyNum>{*ext.ymin, *ext.ymax}),
        py::arg("c") = as_list(std::vector<PyNum>{ext.smin, ext.smax}), py::arg("cmap") = cm);
    plt.attr("colorbar")(poub, py::arg("ticks") = v);

    py::object builtins = py::module_::import("builtins");
    const PyNum step(pas);
    zip_each(section, lois, [&](py::handle contour, py::handle loi) {
        py::object sigma = loi[py::int_(0)];
        py::object plt = n.plt.get(), np = n.np.get();
        const Coordinates c = coordinates(contour);
        outline(plt, c);
        const py::list xx = as_list(c.x), yy = as_list(c.y);
        auto grid_line = [&](const py::list& values) {
            const PyNum lo(builtins.attr("min")(values)), hi(builtins.attr("max")(values));
            return np.attr("arange")(lo.object(), (hi + step).object(), pas);
        };
        py::object x0 = grid_line(xx), y0 = grid_line(yy);
        auto [xm, ym] = unpack<2>(np.attr("meshgrid")(x0, y0));
        const PyNum eps = section::strain_at(PyNum(xm), PyNum(ym), cy, cx, em);
        py::object z = node_stresses(loi, sigma, eps.object(), n);
        py::object cs =
            plt.attr("contourf")(xm, ym, z, 50, py::arg("cmap") = cm, py::arg("norm") = normalize);
        py::object transform = plt.attr("gca")().attr("transData");
        py::object poly =
            n.matplotlib.get().attr("patches").attr("Polygon")(contour, py::arg("transform") = transform);
        clip(cs, poly, n);
    });
    equal_aspect(n.plt.get());
    return py::none();
}

py::object des_sec(py::object section) {
    const DrawingNames& n = drawing_names();
    for (py::handle contour : section) {
        const Coordinates c = coordinates(contour);
        py::object plt = n.plt.get();
        outline(plt, c);
        equal_aspect(plt);
    }
    return py::none();
}

}  // namespace brantel::cara
