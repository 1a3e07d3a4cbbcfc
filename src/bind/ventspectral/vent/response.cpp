// ModelStructure.calcReponse: the spectral response of every mode. The sums over element
// pairs and the per-mode formulas run in the core (wind/response.*); this file asks the wind
// model, logs the pairs, stores the results on the modes and writes the two tables.
//
// The pair loop is the heaviest path of a wind study (modes × elements² pairs, each with
// nine calls of the caller's wind model), so it calls the wind model through the
// interpreter's vector calls and builds no Python object per pair beyond those calls'
// arguments and results and, when the root logger takes DEBUG records, the record.
#include "wind/response.hpp"

#include <numbers>
#include <string>
#include <vector>

#include "common/compare.hpp"
#include "common/errors.hpp"
#include "common/number.hpp"
#include "common/outputs.hpp"
#include "common/pyclass.hpp"
#include "common/text.hpp"
#include "ventspectral/vent/parts.hpp"

namespace brantel::vent {

namespace {

py::object checked(PyObject* result) {
    if (!result) throw py::error_already_set();
    return py::reinterpret_steal<py::object>(result);
}

// callable(args...) through the vector call protocol; the slot before the arguments lets a
// bound method prepend its instance without a new argument tuple.
template <class... H>
py::object call(py::handle callable, H... args) {
    PyObject* stack[] = {nullptr, args.ptr()...};
    return checked(PyObject_Vectorcall(callable.ptr(), stack + 1,
                                       sizeof...(H) | PY_VECTORCALL_ARGUMENTS_OFFSET, nullptr));
}

std::vector<double> doubles(py::handle sequence) {
    std::vector<double> values;
    for (py::handle item : sequence) values.push_back(as_double(item));
    return values;
}

// A name of the module's namespace, looked up at each call as a function's global is.
py::object module_global(py::handle cls, const char* name) {
    py::module_ module = py::module_::import(py::str(cls.attr("__module__")).cast<std::string>().c_str());
    PyObject* found = PyDict_GetItemString(module.attr("__dict__").ptr(), name);  // borrowed
    if (!found) found = PyDict_GetItemString(PyEval_GetBuiltins(), name);
    if (!found) {
        PyErr_Format(PyExc_NameError, "name '%s' is not defined", name);
        throw py::error_already_set();
    }
    return py::reinterpret_borrow<py::object>(found);
}

// The root logger's DEBUG records of the pairs, formatted only when the logger takes them.
// A record is what logging.debug(message) makes once calcReponse has configured logging: its
// caller is the Python code that called calcReponse, the same for every record of a call, so
// it is found once rather than by a walk up the stack per record.
class PairLog {
  public:
    explicit PairLog(py::handle logging)
        : root_(logging.attr("root")),
          level_(logging.attr("DEBUG")),
          name_(root_.attr("name")),
          make_record_(root_.attr("makeRecord")),
          handle_(root_.attr("handle")) {
        PyFrameObject* frame = PyEval_GetFrame();  // borrowed
        if (frame) {
            py::object code = checked(reinterpret_cast<PyObject*>(PyFrame_GetCode(frame)));
            file_ = code.attr("co_filename");
            line_ = py::int_(PyFrame_GetLineNumber(frame));
            function_ = code.attr("co_name");
        } else {
            file_ = py::str("(unknown file)");
            line_ = py::int_(0);
            function_ = py::str("(unknown function)");
        }
    }

    bool enabled() const {
        static py::handle method = py::str("isEnabledFor").release();
        PyObject* stack[] = {root_.ptr(), level_.ptr()};
        py::object answer = checked(
            PyObject_VectorcallMethod(method.ptr(), stack, 2 | PY_VECTORCALL_ARGUMENTS_OFFSET, nullptr));
        return py_truth(answer);
    }
    void emit(const std::string& message) const {
        py::object record = make_record_(name_, level_, file_, line_, py::str(message), py::tuple(),
                                         py::none(), function_, py::none(), py::none());
        call(handle_, record);
    }

  private:
    py::object root_, level_, name_, make_record_, handle_;
    py::object file_, line_, function_;
};

// The wind model as the pair loop of one mode asks it.
class ModelWind : public wind::PairWind {
  public:
    ModelWind(py::handle mvent, py::handle coherence, py::handle correlation, const PairLog& log,
              const std::vector<py::object>& structure)
        : mvent_(mvent), coherence_(coherence), correlation_(correlation), log_(log), structure_(structure) {
        for (long c = 0; c < 3; ++c) component_[c] = py::int_(c);
    }

    // Mode `index` at frequency `f`, whose u spectra `spu` the records show.
    void start_mode(std::size_t index, py::handle f, const std::vector<py::object>& spu) {
        mode_ = py::str(py::int_(index)).cast<std::string>();
        f_ = f;
        spu_ = &spu;
    }

    void open_pair(std::size_t k, std::size_t l) override {
        elemk_ = structure_[k];
        eleml_ = structure_[l];
        sigk_ = standard_deviations(elemk_);
        sigl_ = standard_deviations(eleml_);
        // Asked whether or not the record is kept: the wind model sees the same calls either way.
        py::object coherence = call(coherence_, f_, elemk_, eleml_, component_[0]);
        if (log_.enabled()) {
            log_.emit(mode_ + ";" + py_str(elemk_.attr("name")) + ";" + py_str(eleml_.attr("name")) + ";" +
                      py_str(coherence) + ";" + py_str((*spu_)[k]) + ";" + py_str((*spu_)[l]));
        }
    }
    double coherence(std::size_t, std::size_t, std::size_t c) override {
        return as_double(call(coherence_, f_, elemk_, eleml_, component_[c]));
    }
    double correlation(std::size_t, std::size_t, std::size_t c) override {
        return as_double(call(correlation_, elemk_, eleml_, component_[c]));
    }
    double sigma_k(std::size_t c) override { return item(sigk_, c); }
    double sigma_l(std::size_t c) override { return item(sigl_, c); }

  private:
    // Item 1 of mvent.coefspectre(elem), the member looked up at each call.
    py::object standard_deviations(py::handle elem) {
        static py::handle method = py::str("coefspectre").release();
        PyObject* stack[] = {mvent_.ptr(), elem.ptr()};
        py::object spectrum = checked(
            PyObject_VectorcallMethod(method.ptr(), stack, 2 | PY_VECTORCALL_ARGUMENTS_OFFSET, nullptr));
        return checked(PyObject_GetItem(spectrum.ptr(), component_[1].ptr()));
    }
    double item(const py::object& sequence, std::size_t c) {
        return as_double(checked(PyObject_GetItem(sequence.ptr(), component_[c].ptr())));
    }

    py::handle mvent_, coherence_, correlation_;
    const PairLog& log_;
    const std::vector<py::object>& structure_;
    py::object component_[3];
    std::string mode_;
    py::handle f_;
    const std::vector<py::object>* spu_ = nullptr;
    py::handle elemk_, eleml_;
    py::object sigk_, sigl_;
};

py::list result_columns() {
    py::list columns;
    for (const char* name :
         {"MODE", "MASSE", "PULSATION", "PULSATION AERO", "AMORT", "AMORT + AMO AERO", "ECART TYPE QSTAT",
          "ECART TYPE RESON", "COEFF DE POINTE", "COEFF DEPL STAT", "COEFF POND DYNA"}) {
        columns.append(py::str(name));
    }
    return columns;
}

double diagonal(py::handle self, const char* matrix, std::size_t i) {
    return as_double(self.attr(matrix)[py::make_tuple(i, i)]);
}

// One mode: its results stored on it as they come, and its row of the table.
py::list mode_response(py::handle self, py::handle mode, std::size_t i,
                       const std::vector<py::object>& structure, py::handle spectre, ModelWind& wind) {
    // The wind model is given the frequency as the interpreter's division of the mode's own
    // pulsation makes it: a numpy scalar for a pulsation read from the modal table.
    const py::object pul_value = mode.attr("pul");
    const py::object frequency =
        checked(PyNumber_TrueDivide(pul_value.ptr(), py::float_(2 * std::numbers::pi).ptr()));
    const double pul = as_double(pul_value);
    py::setattr(mode, "dsp", py::int_(0));
    py::setattr(mode, "sent", py::int_(0));
    py::print(py::str("TRAITEMENT DU MODE " + std::to_string(i + 1) + " - FREQ " + py_str(frequency)));

    wind::PerComponent S;
    std::vector<py::object> spu;
    for (py::handle elem : structure) {
        for (std::size_t c = 0; c < wind::components; ++c) {
            py::object value = call(spectre, frequency, elem, py::int_(c));
            S[c].push_back(as_double(value));
            if (c == 0) spu.push_back(std::move(value));
        }
    }
    if (structure.empty()) {
        raise(PyExc_ValueError, "not enough values to unpack (expected 3, got 0)");
    }

    const wind::PerComponent F = {doubles(mode.attr("fu")), doubles(mode.attr("fv")),
                                  doubles(mode.attr("fw"))};
    wind.start_mode(i, frequency, spu);
    const wind::PairSums sums = wind::pair_sums(F, S, wind);
    // Without a pair the density keeps the integer 0 it was set to.
    py::setattr(mode, "dsp", sums.pairs ? py::object(py::float_(sums.dsp)) : py::object(py::int_(0)));
    const double sent = wind::real_sqrt(sums.sent);
    py::setattr(mode, "sent", py::float_(sent));

    const double puls = wind::aero_pulsation(pul, diagonal(self, "pins", i));
    const double amo = as_double(mode.attr("amo"));
    const double amor = wind::total_damping(amo, diagonal(self, "ains", i), pul, puls);
    const double mas = as_double(mode.attr("mas"));
    const double sdyn = wind::resonant_sd(sums.dsp, amor, mas, puls);
    py::setattr(mode, "sdyn", py::float_(sdyn));
    const double sqst = wind::quasi_static_sd(sent, mas, puls);
    py::setattr(mode, "sqst", py::float_(sqst));
    const double fpic = wind::peak_factor(puls);
    py::setattr(mode, "fpic", py::float_(fpic));

    const double fgen = as_double(mode.attr("fgen"));
    py::list row;
    row.append(py::int_(i + 1));
    for (double value :
         {mas * 1000, pul, puls, amo, amor, sqst, sdyn, fpic, wind::static_coordinate(fgen, puls, mas),
          wind::fluctuating_peak(fpic, sqst, sdyn)}) {
        row.append(py::float_(value));
    }
    return row;
}

py::object calc_reponse(py::handle cls, py::handle self, py::handle path) {
    using namespace pybind11::literals;
    py::object logging = module_global(cls, "logging");
    // Takes effect only while the root logger has no handler: a host's own set-up prevails.
    logging.attr("basicConfig")("filename"_a = "sigma.csv", "level"_a = logging.attr("DEBUG"));
    const PairLog log(logging);

    py::object mvent = self.attr("mvent");
    py::object spectre = mvent.attr("spectre");
    py::object coherence = mvent.attr("coherence");
    py::object correlation = mvent.attr("correlation");
    std::vector<py::object> structure;
    for (py::handle elem : self.attr("structure"))
        structure.push_back(py::reinterpret_borrow<py::object>(elem));
    py::object tabModes = self.attr("tabModes");

    ModelWind wind(mvent, coherence, correlation, log, structure);
    py::list rows;
    std::size_t i = 0;
    for (py::handle mode : tabModes) rows.append(mode_response(self, mode, i++, structure, spectre, wind));

    py::module_ pd = py::module_::import("pandas");
    py::object table = pd.attr("DataFrame")(rows, "columns"_a = result_columns());
    Outputs outputs;
    table.attr("to_csv")(outputs.temporary(in_folder(path, "Coefficients.csv")), "sep"_a = ";",
                         "index"_a = false);
    table.attr("to_csv")(outputs.temporary(in_folder(path, "Coefficients.txt")), "sep"_a = "\t",
                         "index"_a = false);
    outputs.commit();
    return py::none();
}

}  // namespace

void bind_response(py::handle cls) {
    py::object output(py::str(".") + py::module_::import("os").attr("sep") + py::str("SORTIES"));
    add_method(
        cls, "calcReponse", {param("path", output)},
        [cls](py::handle self, const std::vector<py::object>& a) { return calc_reponse(cls, self, a[0]); });
}

}  // namespace brantel::vent
