// The aerodynamic data of an element type, as the wind computations ask for it.
#pragma once
#include <cstddef>

namespace brantel::wind {

// Columns of a type's coefficient table (abscissa "ANGLE", the incidence in degrees).
enum class Coef { CX, CZ, CL, CM, DCX, DCZ, DCM };
inline constexpr std::size_t coef_count = 7;
inline constexpr const char* coef_labels[coef_count] = {"CX", "CZ", "CL", "CM", "DCX", "DCZ", "DCM"};

// Scanlan flutter derivatives (abscissa "Vred", the reduced velocity).
enum class Scan { H1, H2, H3, H4, H5, H6, A1, A2, A3, A4, A5, A6, P1, P2, P3, P4, P5, P6 };
inline constexpr std::size_t scan_count = 18;
inline constexpr const char* scan_labels[scan_count] = {"H1", "H2", "H3", "H4", "H5", "H6", "A1", "A2", "A3",
                                                        "A4", "A5", "A6", "P1", "P2", "P3", "P4", "P5", "P6"};

inline const char* label(Coef c) { return coef_labels[static_cast<std::size_t>(c)]; }
inline const char* label(Scan s) { return scan_labels[static_cast<std::size_t>(s)]; }

// One element's lookups: `get` is the coefficient at an incidence, `getscan` the Scanlan
// derivative at a reduced velocity (0 when the type has none).
class CoefficientSource {
public:
    virtual ~CoefficientSource() = default;
    virtual double get(double angle, Coef c) = 0;
    virtual double getscan(double vred, Scan s) = 0;
};

}  // namespace brantel::wind
