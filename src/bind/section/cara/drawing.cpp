#include "section/cara/drawing.hpp"

namespace brantel::cara {

void bind_drawing(pybind11::module_&) {}

}  // namespace brantel::cara
