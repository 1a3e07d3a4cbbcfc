// Point: componentwise arithmetic in the interpreter's number types (a double fast path when
// every coordinate is a float), lengths, projection and changes of frame in floats.
#include "common/number.hpp"
#include "common/pyclass.hpp"
#include "geometrie/objects.hpp"

namespace brantel::geometrie {

namespace {

// The coordinate objects of a point, read once.
struct Coordinates {
    // Owned references: the coordinates stay alive even if the arithmetic runs Python code that
    // changes the point meanwhile.
    py::object x, y, z;
};

Coordinates coordinates(py::handle p) {
    // Direct read for an exact Point with all its fields set. A subclass goes through getattr
    // below, so that its properties are heard.
    if (PyObject** c = fields_of_exact(p, classes().Point); c && c[0] && c[1] && c[2]) {
        const auto borrow = [](PyObject* o) { return py::reinterpret_borrow<py::object>(o); };
        return {borrow(c[0]), borrow(c[1]), borrow(c[2])};
    }
    const Keys& k = keys();
    return {get_attr(p, k.x), get_attr(p, k.y), get_attr(p, k.z)};
}

// Float subclasses pass as well, numpy's float64 among them, and results then come out as plain
// floats. A single int coordinate is enough to refuse the fast path.
bool float_coordinates(const Coordinates& p) {
    return PyFloat_Check(p.x.ptr()) && PyFloat_Check(p.y.ptr()) && PyFloat_Check(p.z.ptr());
}
// Call only after float_coordinates has returned true: PyFloat_AS_DOUBLE does not check the type
// of what it reads.
Vec3 doubles(const Coordinates& p) {
    return {PyFloat_AS_DOUBLE(p.x.ptr()), PyFloat_AS_DOUBLE(p.y.ptr()), PyFloat_AS_DOUBLE(p.z.ptr())};
}
// The slower path, where operators follow the interpreter's arithmetic, so that ints stay ints.
geometry::V3<PyNum> numbers(const Coordinates& p) { return {PyNum(p.x), PyNum(p.y), PyNum(p.z)}; }

// New Points from either number path.
py::object point_of(const Vec3& v) { return make_point(v); }
// Stores the result objects without converting them. The overload is picked by what the operation
// returned, which lets callers write one expression for both paths.
py::object point_of(const geometry::V3<PyNum>& v) {
    return make_point(v.x.object(), v.y.object(), v.z.object());
}

// Returned, not raised: the interpreter then tries the other operand's reflected method, and
// raises TypeError if that declines too. The singleton is borrowed with a reference of its own,
// which the returned object will release.
py::object not_implemented() { return py::reinterpret_borrow<py::object>(Py_NotImplemented); }

bool is_point(py::handle h) { return is_a(h, classes().Point); }

// A scale factor: any object with the number protocol that is not a Point.
bool is_number(py::handle s) { return PyNumber_Check(s.ptr()) && !is_point(s); }

// Point ∘ Point for a componentwise rule written once for both number paths.
template <class Op>
py::object pointwise(py::handle self, py::handle other, Op op) {
    // Only the right operand needs the test, as self is the object the method was called on.
    if (!is_point(other)) return not_implemented();
    const Coordinates p = coordinates(self), q = coordinates(other);
    // Both points must be all floats. Point(1, 2, 3) + Point(0.5, 0, 0) therefore takes the number
    // path and gives (1.5, 2, 3), its last two coordinates still ints.
    if (float_coordinates(p) && float_coordinates(q)) return point_of(op(doubles(p), doubles(q)));
    return point_of(op(numbers(p), numbers(q)));
}

// s * p (number on the left) or p * s.
py::object scale_by(py::handle self, py::handle s, bool number_left) {
    const Coordinates p = coordinates(self);
    // An int factor may join the fast path because int times float is a float anyway: Point(1.0,
    // 2.0, 3.0) * 2 gives (2.0, 4.0, 6.0). Int coordinates fail the first test, so Point(1, 2, 3)
    // * 2 stays (2, 4, 6).
    if (float_coordinates(p) && (PyFloat_Check(s.ptr()) || is_int(s))) {
        const double f = as_double(s);
        return point_of(number_left ? geometry::scale(f, doubles(p)) : geometry::scaled(doubles(p), f));
    }
    // Other factors, such as a Fraction, keep their own arithmetic. The side the factor stood on
    // is preserved, which matters for types whose product depends on the order.
    const PyNum f(s);
    return point_of(number_left ? geometry::scale(f, numbers(p)) : geometry::scaled(numbers(p), f));
}

// form is PyObject_Str or PyObject_Repr. Both return a new reference, hence the steal below, or
// null with an exception set when the coordinate's own text method fails.
std::string text(py::handle self, const char* open, PyObject* (*form)(PyObject*)) {
    const Coordinates p = coordinates(self);
    std::string out = open;
    // Empty before the first coordinate and a comma afterwards: Point(1, 2.5, 3) prints as (1,
    // 2.5, 3).
    const char* separator = "";
    for (const py::object* c : {&p.x, &p.y, &p.z}) {
        py::object piece = py::reinterpret_steal<py::object>(form(c->ptr()));
        if (!piece) throw py::error_already_set();
        out += separator + piece.cast<std::string>();
        separator = ", ";
    }
    return out + ")";
}

}  // namespace

void bind_point(py::module_& m) {
    py::object cls =
        make_record_class(m, "Point", {"x", "y", "z"}, "Point, or vector, of three coordinates in space.");
    classes().Point = cls;
    add_method(cls, "__init__", {param("x"), param("y"), param("z")}, [](py::handle self, Args a) {
        const Keys& k = keys();
        // The coordinates are stored as given, with no check or conversion, so a value that is no
        // number shows up only when it is used.
        assign(self, classes().Point, {{k.x, a[0]}, {k.y, a[1]}, {k.z, a[2]}});
        return py::none();
    });
    add_method(cls, "__iter__", {}, [](py::handle self, Args) -> py::object {
        const Coordinates p = coordinates(self);
        // Iterates over a tuple taken now, so x, y, z = p works and a change to the point during
        // the loop is not seen.
        return py::iter(py::make_tuple(p.x, p.y, p.z));
    });
    add_method(cls, "__str__", {}, [](py::handle self, Args) -> py::object {
        return py::str(text(self, "(", PyObject_Str));
    });
    add_method(cls, "__repr__", {}, [](py::handle self, Args) -> py::object {
        return py::str(text(self, "Point(", PyObject_Repr));
    });
    add_method(cls, "__add__", {param("other")}, [](py::handle self, Args a) {
        // The lambda is generic because pointwise instantiates it twice, for doubles and for
        // interpreter numbers.
        return pointwise(self, a[0], [](const auto& p, const auto& q) { return p + q; });
    });
    add_method(cls, "__sub__", {param("other")}, [](py::handle self, Args a) {
        return pointwise(self, a[0], [](const auto& p, const auto& q) { return p - q; });
    });
    add_method(cls, "__mul__", {param("other")}, [](py::handle self, Args a) -> py::object {
        // Point times Point is componentwise, not a scalar product: (1, 2, 3) * (4, 5, 6) gives
        // (4, 10, 18).
        if (is_point(a[0]))
            return pointwise(self, a[0], [](const auto& p, const auto& q) { return geometry::times(p, q); });
        if (is_number(a[0])) return scale_by(self, a[0], false);
        return not_implemented();
    });
    add_method(cls, "__rmul__", {param("other")}, [](py::handle self, Args a) -> py::object {
        // Reached when the left operand does not handle the product itself, as in 2 * p. The
        // factor is passed as the left one to keep that order.
        if (is_number(a[0])) return scale_by(self, a[0], true);
        return not_implemented();
    });
    // The slash is the vector product, so order matters: (1, 0, 0) / (0, 1, 0) gives (0, 0, 1),
    // and swapping the two changes the sign. Dividing by a number is not supported and ends in
    // TypeError.
    add_method(cls, "__truediv__", {param("other")}, [](py::handle self, Args a) {
        return pointwise(self, a[0], [](const auto& p, const auto& q) { return geometry::cross(p, q); });
    });
    // A float even for int coordinates: Point(3, 4, 0) gives 5.0.
    add_method(
        cls, "norme", {}, [](py::handle self, Args) { return py::float_(geometry::norm(vec_of(self))); },
        "Length of the vector.");
    add_method(
        cls, "normer", {},
        [](py::handle self, Args) {
            const Keys& k = keys();
            const Vec3 v = vec_of(self);
            if (!geometry::is_null(v)) {  // a null vector has no direction to keep
                // The whole unit vector is computed before any coordinate is written. Point(3, 4,
                // 0) becomes (0.6, 0.8, 0.0), and a frame or segment holding this same Point sees
                // the change.
                const Vec3 u = geometry::normalized(v);
                assign(self, classes().Point,
                       {{k.x, py::float_(u.x)}, {k.y, py::float_(u.y)}, {k.z, py::float_(u.z)}});
            }
            return py::none();
        },
        "Makes the vector unit length, in place; a null vector is left unchanged.");
    // Returns a new Point and leaves self alone: (1, 2, 3) projected with q = (0, 0, 1) gives (1,
    // 2, 0).
    add_method(
        cls, "project", {param("q")},
        [](py::handle self, Args a) { return make_point(geometry::project(vec_of(self), vec_of(a[0]))); },
        "Projection onto the plane normal to q.");
    add_method(
        cls, "passage", {param("A", py::none()), param("B", py::none())},
        [](py::handle self, Args a) {
            Vec3 v = vec_of(self);
            // A is applied before B, so with both given the vector goes through global axes. With
            // x = (0, 1, 0), y = (-1, 0, 0) and z = (0, 0, 1) as A, the point (1, 0, 0) becomes
            // (0, 1, 0). Frames have no origin, so nothing is translated.
            if (!a[0].is_none()) v = geometry::to_global(v, frame_of(a[0]));
            if (!a[1].is_none()) v = geometry::to_local(v, frame_of(a[1]));
            // A new Point of floats in every case; with neither frame given it is simply a copy of
            // the coordinates.
            return make_point(v);
        },
        "Change of frame: passage(A=R) gives the global coordinates of the point whose\n"
        "coordinates in R are this point; passage(B=R) the coordinates in R of this global\n"
        "point; passage(R1, R2) both, R1 first.");
    // numpy scalars and arrays on the left of an operator hand over to Point's reflected method.
    cls.attr("__array_ufunc__") = py::none();
}

}  // namespace brantel::geometrie
