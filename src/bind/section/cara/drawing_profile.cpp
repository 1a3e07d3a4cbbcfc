// des_sigma: the stress over the height of each contour, drawn as a line with its shaded area.
//
// With a law list of lois, plain points and a plain plane, the points, their order and their
// stresses come from the core; otherwise (or where the law would raise) the interpreter's
// numbers, its sort and the law's own calls give them. Both give the same values.
#include "common/compare.hpp"
#include "common/native_law.hpp"
#include "section/cara/drawing_parts.hpp"
#include "section/cara/drawing_support.hpp"
#include "section/stress_map.hpp"

namespace brantel::cara {

namespace {

struct Profile {
    py::list sigma, ypts;
};

bool greater_than_one(py::handle disc) { return py_compare(disc, py::int_(1), Py_GT); }

// range(disc): an integer, or an object that stands for one.
long long step_count(py::handle disc) {
    py::object index = py::reinterpret_steal<py::object>(PyNumber_Index(disc.ptr()));
    if (!index) throw py::error_already_set();
    const long long n = PyLong_AsLongLong(index.ptr());
    if (n == -1 && PyErr_Occurred()) throw py::error_already_set();
    return n;
}

Profile generic_profile(py::handle contour, py::handle loi, const PyNum& courby, const PyNum& courbx,
                        const PyNum& epsm, py::handle disc) {
    Coordinates c = coordinates(contour);
    if (greater_than_one(disc)) {
        Coordinates cut;
        section::subdivide(c.x, c.y, PyNum(disc), [&] { return step_count(disc); }, cut.x, cut.y);
        c = std::move(cut);
    }
    py::list pairs;
    for (std::size_t i = 0; i < c.x.size(); ++i)
        pairs.append(py::make_tuple(c.y[i].object(), c.x[i].object()));
    pairs.attr("sort")();
    Profile p;
    for (py::handle pair : pairs) {
        const PyNum y(py::object(pair[py::int_(0)])), x(py::object(pair[py::int_(1)]));
        py::object sigma = loi[py::int_(0)];
        p.sigma.append(sigma(section::strain_at(x, y, courby, courbx, epsm).object()));
        p.ypts.append(y.object());
    }
    return p;
}

std::optional<Profile> native_profile(py::handle contour, py::handle loi, const section::Plane& plane,
                                      double disc) {
    auto law = native_law(loi);
    if (!law) return std::nullopt;
    auto pts = plain_contour(contour);
    if (!pts) return std::nullopt;
    std::vector<double> x = std::move(pts->x), y = std::move(pts->y);
    if (disc > 1) {
        std::vector<double> xd, yd;
        section::subdivide(x, y, disc, [&] { return static_cast<long long>(disc); }, xd, yd);
        x.swap(xd);
        y.swap(yd);
    }
    section::order_by_height(x, y);
    try {
        return Profile{as_list(section::point_stresses(*law, plane, x, y)), as_list(y)};
    } catch (const laws::Fault&) {
        return std::nullopt;
    }
}

}  // namespace

py::object des_sigma(py::object courby, py::object courbx, py::object epsm, py::object section,
                     py::object lois, py::object disc) {
    const DrawingNames& n = drawing_names();
    const std::optional<section::Plane> plane = plain_plane(courby, courbx, epsm);
    const std::optional<double> plain_disc = small_int(disc);
    zip_each(section, lois, [&](py::handle contour, py::handle loi) {
        std::optional<Profile> p;
        if (plane && plain_disc) p = native_profile(contour, loi, *plane, *plain_disc);
        if (!p) p = generic_profile(contour, loi, PyNum(courby), PyNum(courbx), PyNum(epsm), disc);
        py::object plt = n.plt.get();
        plt.attr("plot")(p->sigma, p->ypts, py::arg("color") = "k", py::arg("marker") = "o",
                         py::arg("markersize") = 1.5);
        plt.attr("fill_betweenx")(p->ypts, p->sigma, 0, py::arg("facecolor") = "lightgrey",
                                  py::arg("alpha") = 0.5, py::arg("hatch") = "---",
                                  py::arg("edgecolor") = "lightcoral");
    });
    format_ticks(n.plt.get().attr("gca")(), "%.1f MPa", "%.2f m");
    return py::none();
}

}  // namespace brantel::cara
