// Point: componentwise arithmetic in the interpreter's number types (a double fast path when
// every coordinate is a float), lengths, projection and changes of frame in floats.
#include "common/errors.hpp"
#include "common/number.hpp"
#include "common/points.hpp"
#include "geometrie/objects.hpp"

namespace brantel::geometrie {

namespace {

bool float_coordinates(const PointObj& p) {
    return PyFloat_Check(p.x.ptr()) && PyFloat_Check(p.y.ptr()) && PyFloat_Check(p.z.ptr());
}
Vec3 doubles(const PointObj& p) {
    return {PyFloat_AS_DOUBLE(p.x.ptr()), PyFloat_AS_DOUBLE(p.y.ptr()), PyFloat_AS_DOUBLE(p.z.ptr())};
}
geometry::V3<PyNum> numbers(const PointObj& p) { return {PyNum(p.x), PyNum(p.y), PyNum(p.z)}; }

// New Points from either number path.
py::object point_of(const Vec3& v) { return make_point(v); }
py::object point_of(const geometry::V3<PyNum>& v) {
    return py::cast(PointObj{v.x.object(), v.y.object(), v.z.object()});
}

const PointObj* as_point(py::handle h) {
    if (!py::isinstance<PointObj>(h)) return nullptr;
    return &h.cast<const PointObj&>();
}

// A scale factor: any object with the number protocol that is not a Point.
bool is_number(py::handle s) { return PyNumber_Check(s.ptr()) && !py::isinstance<PointObj>(s); }

// Point ∘ Point for a componentwise rule written once for both number paths.
template <class Op>
py::object pointwise(const PointObj& p, py::handle other, Op op) {
    const PointObj* q = as_point(other);
    if (!q) return py::reinterpret_borrow<py::object>(Py_NotImplemented);
    if (float_coordinates(p) && float_coordinates(*q)) return point_of(op(doubles(p), doubles(*q)));
    return point_of(op(numbers(p), numbers(*q)));
}

// s * p (number on the left) or p * s.
py::object scale_by(const PointObj& p, py::handle s, bool number_left) {
    if (float_coordinates(p) && (PyFloat_Check(s.ptr()) || is_int(s))) {
        const double f = as_double(s);
        return point_of(number_left ? geometry::scale(f, doubles(p)) : geometry::scaled(doubles(p), f));
    }
    const PyNum f(s);
    return point_of(number_left ? geometry::scale(f, numbers(p)) : geometry::scaled(numbers(p), f));
}

std::string text(const PointObj& p, const char* open, py::str (*form)(py::handle)) {
    return std::string(open) + form(p.x).cast<std::string>() + ", " + form(p.y).cast<std::string>() + ", " +
           form(p.z).cast<std::string>() + ")";
}

}  // namespace

py::object make_point(const Vec3& v) {
    return py::cast(PointObj{py::float_(v.x), py::float_(v.y), py::float_(v.z)});
}

Vec3 vec_of(py::handle h) {
    if (const PointObj* p = as_point(h)) return {as_double(p->x), as_double(p->y), as_double(p->z)};
    return point_values(h);
}

void bind_point(py::module_& m) {
    py::class_<PointObj> cls(m, "Point", "Point, or vector, of three coordinates in space.");
    cls.def(py::init([](py::object x, py::object y, py::object z) { return PointObj{x, y, z}; }),
            py::arg("x"), py::arg("y"), py::arg("z"))
        .def_readwrite("x", &PointObj::x)
        .def_readwrite("y", &PointObj::y)
        .def_readwrite("z", &PointObj::z)
        .def("__iter__", [](const PointObj& p) { return py::iter(py::make_tuple(p.x, p.y, p.z)); })
        .def("__str__",
             [](const PointObj& p) { return text(p, "(", [](py::handle h) { return py::str(h); }); })
        .def("__repr__",
             [](const PointObj& p) { return text(p, "Point(", [](py::handle h) { return py::repr(h); }); })
        .def("__add__",
             [](const PointObj& p, py::handle q) {
                 return pointwise(p, q, [](const auto& a, const auto& b) { return a + b; });
             })
        .def("__sub__",
             [](const PointObj& p, py::handle q) {
                 return pointwise(p, q, [](const auto& a, const auto& b) { return a - b; });
             })
        .def("__mul__",
             [](const PointObj& p, py::handle other) -> py::object {
                 if (as_point(other)) {
                     return pointwise(p, other,
                                      [](const auto& a, const auto& b) { return geometry::times(a, b); });
                 }
                 if (is_number(other)) return scale_by(p, other, false);
                 return py::reinterpret_borrow<py::object>(Py_NotImplemented);
             })
        .def("__rmul__",
             [](const PointObj& p, py::handle s) -> py::object {
                 if (is_number(s)) return scale_by(p, s, true);
                 return py::reinterpret_borrow<py::object>(Py_NotImplemented);
             })
        .def("__truediv__",
             [](const PointObj& p, py::handle q) {
                 return pointwise(p, q, [](const auto& a, const auto& b) { return geometry::cross(a, b); });
             })
        .def(
            "norme", [](py::handle self) { return geometry::norm(vec_of(self)); }, "Length of the vector.")
        .def(
            "normer",
            [](py::handle self) {
                const Vec3 v = vec_of(self);
                if (geometry::is_null(v)) return;  // a null vector has no direction to keep
                const Vec3 u = geometry::normalized(v);
                PointObj& p = self.cast<PointObj&>();
                p.x = py::float_(u.x);
                p.y = py::float_(u.y);
                p.z = py::float_(u.z);
            },
            "Makes the vector unit length, in place; a null vector is left unchanged.")
        .def(
            "project",
            [](py::handle self, py::handle q) {
                return make_point(geometry::project(vec_of(self), vec_of(q)));
            },
            py::arg("q"), "Projection onto the plane normal to q.")
        .def(
            "passage",
            [](py::handle self, py::handle A, py::handle B) {
                Vec3 v = vec_of(self);
                if (!A.is_none()) v = geometry::to_global(v, frame_of(A));
                if (!B.is_none()) v = geometry::to_local(v, frame_of(B));
                return make_point(v);
            },
            py::arg("A") = py::none(), py::arg("B") = py::none(),
            "Change of frame: passage(A=R) gives the global coordinates of the point whose\n"
            "coordinates in R are this point; passage(B=R) the coordinates in R of this global\n"
            "point; passage(R1, R2) both, R1 first.");
    // numpy scalars and arrays on the left of an operator hand over to Point's reflected method.
    cls.attr("__array_ufunc__") = py::none();
}

}  // namespace brantel::geometrie
