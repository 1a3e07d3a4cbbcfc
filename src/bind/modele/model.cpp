// Modele: numbering, assembly, relation matrices, the static solution and the report.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

#include "common/eqsys.hpp"
#include "common/eqsys_sparse.hpp"
#include "common/gc_pause.hpp"
#include "common/errors.hpp"
#include "common/late.hpp"
#include "common/number.hpp"
#include "common/pyclass.hpp"
#include "modele/parts.hpp"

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

void ass_ddl(py::handle self) { number_dofs(self.attr("ddls"), element_dofs(self.attr("elements"))); }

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
std::optional<Triplets> owned_D(const Snapshot& s) {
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
    });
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

// The solution without any n × n array: K summed and D owned entry by entry, as the dense
// assembly does, held as triplets and solved by a sparse factorisation.
std::pair<py::object, py::object> solve_sparse(const Snapshot& s) {
    const std::size_t n = py::len(s.ddls);
    Triplets K;
    std::size_t entries = 0;
    for (const auto& idx : s.pos) entries += idx.size() * idx.size();
    K.reserve(entries);
    bool symmetric = true;
    for_each_matrix(s, py::str("KelemGL"), [&](std::size_t e, const ElementMatrix& M) {
        symmetric = symmetric && M.symmetric();
        scatter(s.pos[e], [&](std::size_t a, std::size_t b) { return M.at(a, b); },
                [&](int i, int j, double v) { K.add(i, j, v); });
    });
    const std::optional<Triplets> D = owned_D(s);
    std::vector<double> a(n), b(n), c(n);
    std::size_t i = 0;
    for (py::handle d : s.ddls) {
        a[i] = as_double(d.attr("a"));
        b[i] = as_double(d.attr("b"));
        c[i] = as_double(d.attr("c"));
        ++i;
    }
    const auto [X, Y] = solve_mixed_sparse(std::move(K), D ? &*D : nullptr, symmetric, a, b, c);
    return {as_matrix(X.data(), static_cast<py::ssize_t>(n), 1),
            as_matrix(Y.data(), static_cast<py::ssize_t>(n), 1)};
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

// Every DOF's u = U[i] and f = F[i], then every element's calcSol() (an own beam's computed in
// place of the call). row(M, i) is M[i].
template <class Row>
void write_back(py::handle self, const py::object& U, const py::object& F, Row row) {
    py::ssize_t i = 0;
    for (py::handle d : self.attr("ddls")) {
        d.attr("u") = row(U, i);
        d.attr("f") = row(F, i);
        ++i;
    }
    for (py::handle elem : self.attr("elements"))
        if (!own_results(elem)) elem.attr("calcSol")();
}

py::object item(const py::object& M, py::ssize_t i) { return M[py::int_(i)]; }

// Row i of a column numpy.matrix made by as_matrix, the 1 × 1 numpy.matrix viewing it that M[i]
// gives, through ndarray's own indexing of the rows i:i + 1: numpy.matrix.__getitem__ adds a
// Python frame that only reshapes what that returns, and a 2-d view spares matrix's
// __array_finalize__ its reshaping.
py::object own_row(const py::object& M, py::ssize_t i) {
    static const binaryfunc subscript =
        reinterpret_cast<PyTypeObject*>(py::module_::import("numpy").attr("ndarray").ptr())
            ->tp_as_mapping->mp_subscript;
    const py::slice rows(i, i + 1, 1);
    PyObject* r = subscript(M.ptr(), rows.ptr());
    if (!r) throw py::error_already_set();
    return py::reinterpret_steal<py::object>(r);
}

void solve_statique(py::handle self) {
    if (uses_own_steps(self)) {
        const GcPause pause;
        const auto [U, F] = solve_sparse(numbered_snapshot(self));
        write_back(self, U, F, own_row);
    } else {
        // A rebound eqsys or an overriding subclass receives the dense matrices it expects.
        self.attr("ass_ddl_")();
        py::object K = self.attr("assemblage")("KelemGL");
        py::object D = self.attr("assemblage")("DelemGL", py::arg("somme") = false);
        const py::tuple ABC = unpack(self.attr("conditionsLim")(), 3);
        const py::tuple UF = unpack(own().eqsys.get()(K, D, ABC[0], ABC[1], ABC[2]), 2);
        write_back(self, UF[0], UF[1], item);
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
