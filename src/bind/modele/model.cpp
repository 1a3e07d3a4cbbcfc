// Modele: numbering, assembly, relation matrices, the static solution and the report.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

#include "common/attributes.hpp"
#include "common/eqsys.hpp"
#include "common/eqsys_sparse.hpp"
#include "common/gc_pause.hpp"
#include "common/errors.hpp"
#include "common/late.hpp"
#include "common/number.hpp"
#include "common/pyclass.hpp"
#include "modele/parts.hpp"
#include "modele/records.hpp"

namespace brantel::modele {

namespace {

using Args = const std::vector<py::object>&;

struct Own {
    LateName eqsys;
    py::handle ass_ddl_, assemblage, conditionsLim;
};
Own& own() {
    static Own o;
    return o;
}

void ass_ddl(py::handle self) {
    number_dofs(self.attr("ddls"), element_dofs(tuple_of(self.attr("elements"))));
}

py::object assemble_dense(py::handle self, py::handle felem, bool somme) {
    const Snapshot s = snapshot(self);
    const auto n = static_cast<py::ssize_t>(py::len(s.ddls));
    py::array_t<double> K({n, n});
    double* k = K.mutable_data();
    std::fill(k, k + n * n, 0.0);
    for_each_entry(s, felem, [&](int i, int j, double v) {
        double& kij = k[static_cast<py::ssize_t>(i) * n + j];
        if (somme || kij == 0) kij = kij + v;
    });
    return K.attr("view")(py::module_::import("numpy").attr("matrix"));
}

py::list conditions(py::handle self) {
    py::list a, b, c;
    for (py::handle d : self.attr("ddls")) {
        a.append(d.attr("a"));
        b.append(d.attr("b"));
        c.append(d.attr("c"));
    }
    py::module_ np = py::module_::import("numpy");
    py::object matrix = np.attr("matrix");
    py::list out;
    out.append(np.attr("diag")(a).attr("view")(matrix));
    out.append(np.attr("diag")(b).attr("view")(matrix));
    out.append(np.attr("transpose")(np.attr("asarray")(py::make_tuple(c)).attr("view")(matrix)));
    return out;
}

// D as the dense assembly owns it (an entry takes contributions while it is still exactly 0),
// or nothing when that is the identity, as it is whenever every DOF is held by elements whose
// DelemGL blocks are the identity: then no entry is stored at all.
std::optional<Triplets> owned_D(const Snapshot& s, Trace& trace) {
    const std::size_t n = py::len(s.ddls);
    std::unordered_map<std::uint64_t, double> owned;
    const auto own = [&](int i, int j, double v) {
        double& dij = owned[static_cast<std::uint64_t>(i) * n + static_cast<std::uint64_t>(j)];
        if (dij == 0) dij = dij + v;
    };
    const auto own_identity = [&](const std::vector<int>& idx) {
        scatter(idx, [](std::size_t a, std::size_t b) { return a == b ? 1.0 : 0.0; }, own);
    };
    bool identity = true;
    for_each_matrix(s, py::str("DelemGL"), [&](std::size_t e, const ElementMatrix& M) {
        if (identity && M.identity()) return;
        if (identity)
            for (std::size_t before = 0; before < e; ++before) own_identity(s.pos[before]);
        identity = false;
        scatter(s.pos[e], [&](std::size_t a, std::size_t b) { return M.at(a, b); }, own);
    }, &trace);
    if (identity) {
        std::vector<bool> held(n, false);
        for (const auto& idx : s.pos)
            for (int i : idx) held[i] = true;
        if (std::all_of(held.begin(), held.end(), [](bool h) { return h; })) return std::nullopt;
        for (const auto& idx : s.pos) own_identity(idx);
    }
    Triplets D;
    for (const auto& [key, v] : owned)
        if (v != 0) D.add(static_cast<int>(key / n), static_cast<int>(key % n), v);
    return D;
}

// Every element's end forces computed with the solve, which writes them as calcSol would: only
// when no code of the caller's can have run since the stiffness pass read the beams (every
// element an own beam, with its nodes, frames and axes, read natively, every DOF geometrie's own
// holding plain numbers), so that each beam's local frame is still the one its stiffness came from.
struct EndForces {
    std::vector<double> sol;  // six per element, element by element; empty when calcSol must run
    std::size_t elements() const { return sol.size() / 6; }
};

bool plain_number(py::handle v) { return PyFloat_CheckExact(v.ptr()) || PyLong_CheckExact(v.ptr()); }

EndForces end_forces(const Snapshot& s, const Trace& t, bool plain_dofs, const std::vector<double>& X) {
    EndForces out;
    if (t.called || !plain_dofs) return out;
    out.sol.reserve(6 * s.pos.size());
    std::size_t e = 0;
    for (py::handle elem : s.elements) {
        const std::vector<int>& idx = s.pos[e];
        if (idx.size() != 6) return {};
        frame::Vec6 dep;
        for (int a = 0; a < 6; ++a) dep[a] = X[idx[a]];
        const auto sol = own_end_forces(elem, t.locals[e++], dep);
        if (!sol) return {};
        out.sol.insert(out.sol.end(), sol->begin(), sol->end());
    }
    return out;
}

struct SparseSolution {
    py::object U, F;
    EndForces forces;
};

// The solution without any n × n array: K summed and D owned entry by entry, as the dense
// assembly does, held as triplets and solved by a sparse factorisation.
SparseSolution solve_sparse(const Snapshot& s) {
    const std::size_t n = py::len(s.ddls);
    Triplets K;
    std::size_t entries = 0;
    for (const auto& idx : s.pos) entries += idx.size() * idx.size();
    K.reserve(entries);
    bool symmetric = true;
    Trace trace{{}, s.called};  // the numbering's getddls calls count too
    for_each_matrix(
        s, py::str("KelemGL"),
        [&](std::size_t e, const ElementMatrix& M) {
            symmetric = symmetric && M.symmetric();
            scatter(s.pos[e], [&](std::size_t a, std::size_t b) { return M.at(a, b); },
                    [&](int i, int j, double v) { K.add(i, j, v); });
        },
        &trace);
    const std::optional<Triplets> D = owned_D(s, trace);
    std::vector<double> a(n), b(n), c(n);
    static const struct {
        py::handle a = interned("a"), b = interned("b"), c = interned("c");
    } names;
    bool plain_dofs = true;
    std::size_t i = 0;
    for (py::handle d : s.ddls) {
        py::object ai = get_attr(d, names.a), bi = get_attr(d, names.b), ci = get_attr(d, names.c);
        plain_dofs = plain_dofs && is_record(d, Record::DLL) && plain_number(ai) && plain_number(bi) &&
                     plain_number(ci);
        a[i] = as_double(ai);
        b[i] = as_double(bi);
        c[i] = as_double(ci);
        ++i;
    }
    const auto [X, Y] = solve_mixed_sparse(std::move(K), D ? &*D : nullptr, symmetric, a, b, c);
    const auto rows = static_cast<py::ssize_t>(n);
    return {as_matrix(X.data(), rows, 1), as_matrix(Y.data(), rows, 1), end_forces(s, trace, plain_dofs, X)};
}

// `x, y, ... = value`, with the interpreter's messages for a wrong count.
py::tuple unpack(const py::object& value, std::size_t count) {
    const py::tuple items(py::module_::import("builtins").attr("tuple")(value));
    if (items.size() > count)
        raise(PyExc_ValueError, "too many values to unpack (expected " + std::to_string(count) + ")");
    if (items.size() < count)
        raise(PyExc_ValueError, "not enough values to unpack (expected " + std::to_string(count) + ", got " +
                                    std::to_string(items.size()) + ")");
    return items;
}

bool uses_own_steps(py::handle self) {
    return own().eqsys.still_native() && is_bound(self.attr("ass_ddl_"), own().ass_ddl_) &&
           is_bound(self.attr("assemblage"), own().assemblage) &&
           is_bound(self.attr("conditionsLim"), own().conditionsLim);
}

// Rows [first, first + count) of a column numpy.matrix made by as_matrix, as the numpy.matrix
// viewing them that M[first:first + count] gives: M[i] of a column matrix is the 1 × 1 view of
// row i. Made as numpy makes such a view (M its base, M handed to matrix's __array_finalize__),
// without a slice to build and read for every row; rows outside the column raise numpy's
// IndexError.
py::object own_rows(const py::object& M, py::ssize_t first, py::ssize_t count) {
    const auto& api = py::detail::npy_api::get();
    const auto column = py::reinterpret_borrow<py::array>(M);
    const py::ssize_t size = column.shape(0);
    if (first < 0 || count < 0 || first + count > size)
        raise(PyExc_IndexError, "index " + std::to_string(first + count - 1) +
                                    " is out of bounds for axis 0 with size " + std::to_string(size));
    Py_intptr_t shape[2] = {count, 1}, strides[2] = {sizeof(double), sizeof(double)};
    char* rows = static_cast<char*>(const_cast<void*>(column.data())) + first * strides[0];
    PyObject* descr = api.PyArray_DescrFromType_(py::detail::npy_api::NPY_DOUBLE_);
    PyObject* view = api.PyArray_NewFromDescr_(Py_TYPE(M.ptr()), descr, 2, shape, strides, rows,
                                               py::detail::npy_api::NPY_ARRAY_WRITEABLE_, M.ptr());
    if (!view) throw py::error_already_set();
    if (api.PyArray_SetBaseObject_(view, M.inc_ref().ptr()) < 0) {
        Py_DECREF(view);
        throw py::error_already_set();
    }
    return py::reinterpret_steal<py::object>(view);
}

py::object own_row(const py::object& M, py::ssize_t i) { return own_rows(M, i, 1); }

py::object item(const py::object& M, py::ssize_t i) { return M[py::int_(i)]; }

// u = U[i] and f = F[i] for the i-th DOF of `ddls`, then every element's calcSol(): an own beam's
// results computed in place of the call, or taken from `forces` where the solve computed them for
// this very element. row(M, i) is M[i].
template <class Row>
void write_back(py::handle self, py::handle ddls, const py::object& U, const py::object& F, Row row,
                const Snapshot* s = nullptr, const EndForces* forces = nullptr) {
    static const struct {
        py::handle u = interned("u"), f = interned("f"), sol = interned("sol");
    } names;
    py::ssize_t i = 0;
    for (py::handle d : ddls) {
        set_attr(d, names.u, row(U, i));
        set_attr(d, names.f, row(F, i));
        ++i;
    }
    // The end forces as one column, each beam's sol a view of its six rows, as the DOFs' are.
    const std::size_t computed = forces ? forces->elements() : 0;
    const py::object all =
        computed ? as_matrix(forces->sol.data(), static_cast<py::ssize_t>(6 * computed), 1) : py::object();
    std::size_t e = 0;
    for (py::handle elem : self.attr("elements")) {
        if (e < computed && elem.ptr() == PyTuple_GET_ITEM(s->elements.ptr(), e))
            set_attr(elem, names.sol, own_rows(all, static_cast<py::ssize_t>(6 * e), 6));
        else if (!own_results(elem))
            elem.attr("calcSol")();
        ++e;
    }
}

void solve_statique(py::handle self) {
    if (uses_own_steps(self)) {
        const GcPause pause;
        const Snapshot s = numbered_snapshot(self);
        const SparseSolution solution = solve_sparse(s);
        // The DOFs solved, whatever an element's code added to the model's list meanwhile.
        write_back(self, s.ddls, solution.U, solution.F, own_row, &s, &solution.forces);
    } else {
        // A rebound eqsys or an overriding subclass receives the dense matrices it expects.
        self.attr("ass_ddl_")();
        py::object K = self.attr("assemblage")("KelemGL");
        py::object D = self.attr("assemblage")("DelemGL", py::arg("somme") = false);
        const py::tuple ABC = unpack(self.attr("conditionsLim")(), 3);
        const py::tuple UF = unpack(own().eqsys.get()(K, D, ABC[0], ABC[1], ABC[2]), 2);
        write_back(self, self.attr("ddls"), UF[0], UF[1], item);
    }
}

std::string report(py::handle self) {
    std::string text = "\nRESULTATS AUX DDL\n*------------------*";
    for (py::handle d : self.attr("ddls")) text += "\n" + py::str(d).cast<std::string>();
    text += "\n\nRESULTATS AUX MAILLES\n*-------------------*";
    for (py::handle e : self.attr("elements")) text += "\n" + py::str(e).cast<std::string>();
    return text;
}

}  // namespace

void define_model(py::module_& m) {
    own().eqsys = LateName(m, "eqsys");
    py::object cls = make_class(m, "Modele");
    add_method(cls, "__init__", {}, [](py::handle self, Args) -> py::object {
        self.attr("ddls") = py::list();
        self.attr("elements") = py::list();
        return py::none();
    });
    add_method(
        cls, "add", {param("elem")},
        [](py::handle self, Args a) -> py::object {
            self.attr("elements").attr("append")(a[0]);
            return py::none();
        },
        "Ajout d'un élément au modèle");
    own().ass_ddl_ = add_method(cls, "ass_ddl_", {}, [](py::handle self, Args) -> py::object {
                         ass_ddl(self);
                         return py::none();
                     }).release();
    own().assemblage = add_method(cls, "assemblage", {param("felem"), param("somme", py::bool_(true))},
                                  [](py::handle self, Args a) -> py::object {
                                      return assemble_dense(self, a[0], py::bool_(a[1]));
                                  })
                           .release();
    own().conditionsLim = add_method(cls, "conditionsLim", {}, [](py::handle self, Args) -> py::object {
                              return conditions(self);
                          }).release();
    add_method(
        cls, "solve_statique", {},
        [](py::handle self, Args) -> py::object {
            solve_statique(self);
            return py::none();
        },
        "Résolution du cas de charge statique");
    add_method(cls, "__str__", {}, [](py::handle self, Args) -> py::object { return py::str(report(self)); });
}

}  // namespace brantel::modele
