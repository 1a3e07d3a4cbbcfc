// Modele: numbering, assembly, relation matrices, the static solution and the report.
#include <cstdint>
#include <string>

#include "common/eqsys.hpp"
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

std::vector<std::vector<int>> element_positions(py::handle self) {
    const DofIndex index(self.attr("ddls"));
    return positions(index, element_dofs(self.attr("elements")));
}

py::object assemble_dense(py::handle self, py::handle felem, bool somme) {
    const auto pos = element_positions(self);
    const auto n = static_cast<py::ssize_t>(py::len(self.attr("ddls")));
    py::array_t<double> K({n, n});
    double* k = K.mutable_data();
    std::fill(k, k + n * n, 0.0);
    for_each_entry(self.attr("elements"), felem, pos, [&](int i, int j, double v) {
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

// The solution without any n × n array: K summed and D owned entry by entry, as the dense
// assembly does, held as triplets and solved by a sparse factorisation.
std::pair<py::object, py::object> solve_sparse(py::handle self) {
    const auto pos = element_positions(self);
    py::list ddls = self.attr("ddls");
    const std::size_t n = py::len(ddls);
    Triplets K, D;
    for_each_entry(self.attr("elements"), py::str("KelemGL"), pos,
                   [&](int i, int j, double v) { K.add(i, j, v); });
    std::unordered_map<std::uint64_t, double> owned;
    for_each_entry(self.attr("elements"), py::str("DelemGL"), pos, [&](int i, int j, double v) {
        double& dij = owned[static_cast<std::uint64_t>(i) * n + static_cast<std::uint64_t>(j)];
        if (dij == 0) dij = dij + v;
    });
    for (const auto& [key, v] : owned)
        if (v != 0) D.add(static_cast<int>(key / n), static_cast<int>(key % n), v);
    std::vector<double> a(n), b(n), c(n);
    std::size_t i = 0;
    for (py::handle d : ddls) {
        a[i] = float_of(d.attr("a"));
        b[i] = float_of(d.attr("b"));
        c[i] = float_of(d.attr("c"));
        ++i;
    }
    const auto [X, Y] = solve_mixed_sparse(n, K, D, a, b, c);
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

void solve_statique(py::handle self) {
    py::object U, F;
    if (uses_own_steps(self)) {
        ass_ddl(self);
        std::tie(U, F) = solve_sparse(self);
    } else {
        // A rebound eqsys or an overriding subclass receives the dense matrices it expects.
        self.attr("ass_ddl_")();
        py::object K = self.attr("assemblage")("KelemGL");
        py::object D = self.attr("assemblage")("DelemGL", py::arg("somme") = false);
        const py::tuple ABC = unpack(self.attr("conditionsLim")(), 3);
        const py::tuple UF = unpack(own().eqsys.get()(K, D, ABC[0], ABC[1], ABC[2]), 2);
        U = UF[0], F = UF[1];
    }
    py::ssize_t i = 0;
    for (py::handle d : self.attr("ddls")) {
        d.attr("u") = U[py::int_(i)];
        d.attr("f") = F[py::int_(i)];
        ++i;
    }
    for (py::handle elem : self.attr("elements")) elem.attr("calcSol")();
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
