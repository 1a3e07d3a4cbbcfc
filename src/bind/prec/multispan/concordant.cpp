/*
 * Solves for Beta at the supports of a continuous beam, then derives from it the concordant line,
 * its offset and the final tendon line. Values at the supports go to Carac and are spread over the
 * abscissae by interpolation; values along the beam go to Moments. Each step needs the one before,
 * hence the order Beta, Concordant, Decal, Cable. Results are written as they are obtained, so a
 * failure midway leaves the earlier columns in the tables.
 */
#include "beam/concordant.hpp"

#include "common/errors.hpp"
#include "common/function.hpp"
#include "common/outputs.hpp"
#include "prec/multispan/parts.hpp"

namespace brantel::prec {

namespace {

using namespace pybind11::literals;

// Beta at the supports: [b0] + the solved interior values + [bn], as the caller's numbers.
py::list solve_betas(const beam::ConcordanceSystem& s, py::handle b0, py::handle bn) {
    py::object np = names().np.get();
    py::array_t<double> A({s.n, s.n});
    py::array_t<double> B({s.n, std::size_t{1}});
    std::copy(s.A.begin(), s.A.end(), A.mutable_data());
    std::copy(s.B.begin(), s.B.end(), B.mutable_data());
    py::list betas;
    betas.append(b0);
    // B is an n × 1 matrix, so the solution comes back as n rows of one value each, which the
    // inner loop flattens between b0 and bn.
    for (py::handle row : np.attr("linalg").attr("solve")(A, B).attr("tolist")())
        for (py::handle value : row) betas.append(value);
    betas.append(bn);
    return betas;
}

void calcConcord(py::object Moments, py::object Carac, py::object b0, py::object bn, py::object offset) {
    const Column supports = by_label(Carac, "XX");
    const std::size_t N = supports.size();
    // The array library's own failures for a system without an interior support.
    if (N == 2) raise(PyExc_IndexError, "index -1 is out of bounds for axis 0 with size 0");
    if (N < 2) raise(PyExc_ValueError, "negative dimensions are not allowed");
    // In the order the first integrand F (e2 - e1) / I meets them.
    ColumnsOnDemand c(Moments, {"XX", "F", "e2", "e1", "I", "v", "d"});
    // The views point into arrays held by c, which must therefore outlive them.
    const ColumnView XX = c["XX"], F = c["F"], e2 = c["e2"], e1 = c["e1"], I = c["I"];
    const beam::ConcordanceSystem system =
        beam::concordance_system(XX, F, e1, e2, I, supports, as_double(b0), as_double(bn));
    py::object interp = names().np.get().attr("interp");

    Carac[py::str("Beta")] = solve_betas(system, b0, bn);
    const Column Beta = to_doubles(interp(Moments[py::str("XX")], Carac[py::str("XX")],
                                          Carac[py::str("Beta")], "period"_a = py::none()));
    set_column(Moments, "Beta", Beta);
    const Column Concordant = beam::concordant_line(e1, e2, Beta);
    set_column(Moments, "Concordant", Concordant);

    py::print();
    say("Vérification du tracé concordant");
    const std::vector<double> residuals = beam::concordance_residuals(XX, Concordant, F, I, supports);
    // k is the support's number counted from 1, and the two end supports have no residual: with N
    // = 4, supports 2 and 3 print residuals[0] and residuals[1].
    for (std::size_t k = 2; k < N; ++k)
        say("   APPUI " + std::to_string(k) + " - J(e00) = " + f83(residuals[k - 2]));

    // v and d are first read here, so if either is missing the error comes after Beta and
    // Concordant are written and the residuals printed.
    const Column shift =
        beam::depth_shift(c["v"], c["d"], Concordant, as_double(offset));
    const Column shift_at =
        to_doubles(interp(to_array(supports), to_array(XX), to_array(shift), "period"_a = py::none()));
    py::list decal;
    for (std::size_t k = 0; k < N; ++k) {
        // The end supports are held at zero whatever the shift found there: three supports give 0,
        // shift_at[1], 0.
        if (k == 0 || k == N - 1)
            decal.append(py::int_(0));
        else
            decal.append(py::float_(shift_at[k]));
    }
    Carac[py::str("Decal")] = decal;
    const Column Decal = to_doubles(interp(Moments[py::str("XX")], Carac[py::str("XX")],
                                           Carac[py::str("Decal")], "period"_a = py::none()));
    set_column(Moments, "Decal", Decal);
    set_column(Moments, "Cable", beam::tendon_from_top(Concordant, Decal, c["v"]));

    say("");
    say("Travure retenue & beta (coefficients d'interpolation du tracé concordant):");
    py::list shown;
    for (const char* name : {"XX", "Beta", "Decal"}) shown.append(name);
    py::print(Carac[shown]);
    // Written last, so that the exported table includes Beta, Concordant, Decal and Cable.
    write_file(py::str("sortie.csv"), [&](py::handle file) { Moments.attr("to_csv")(file, "sep"_a = ";"); });
}

}  // namespace

void def_concordant(py::module_& m) {
    def_function(m, "calcConcord",
                 {param("Moments"), param("Carac"), param("b0", 0), param("bn", 0), param("offset", 0)},
                 calcConcord);
}

}  // namespace brantel::prec
