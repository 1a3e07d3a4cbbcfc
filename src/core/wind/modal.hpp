// One element's share in the modal quantities of every mode: generalised static force,
// modal force coefficients, aerodynamic damping and stiffness between modes.
#pragma once
#include <cstddef>
#include <vector>

#include "wind/coefficients.hpp"
#include "wind/element_wind.hpp"

namespace brantel::wind {

// The modes as the element sees them; the caller fetches each item when first asked, in the
// order the study reads them, so that a missing mode shape fails where the study fails.
class ModeSource {
public:
    virtual ~ModeSource() = default;
    // Mean of the modal translations (rotations) of the element's two ends, global axes.
    virtual Vec3 translation(std::size_t mode) = 0;
    virtual Vec3 rotation(std::size_t mode) = 0;
    virtual double pul(std::size_t mode) = 0;  // circular frequency, rad/s
    virtual double mas(std::size_t mode) = 0;  // modal mass, tonnes
};

// Where the results go, as soon as they are known: what was added before a failure stays.
class ModalSink {
public:
    virtual ~ModalSink() = default;
    virtual void add_fgen(std::size_t mode, double term) = 0;
    virtual void append_coefficients(std::size_t mode, double fu, double fv, double fw) = 0;
    virtual void add_ains(std::size_t row, std::size_t col, double term) = 0;
    virtual void add_pins(std::size_t row, std::size_t col, double term) = 0;
};

// The row of the modal displacement table for one (element, mode).
struct ModalDisplacement {
    Vec3 dep;  // along uloc, along vloc, rotation about the local z axis
    double deplong;
};

struct ModalOptions {
    bool aero = false;      // Scanlan derivatives instead of the quasi-steady coefficients
    bool couplage = false;  // also the terms between different modes
};

// Element `w` (its wind quantities computed) and mode `i` of `nmodes`.
ModalDisplacement modal_terms(const ElementWind& w, std::size_t i, std::size_t nmodes, const ModalOptions& options,
                              ModeSource& modes, CoefficientSource& coefficients, ModalSink& sink);

}  // namespace brantel::wind
