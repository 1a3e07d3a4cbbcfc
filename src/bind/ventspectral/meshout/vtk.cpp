#include "ventspectral/meshout/vtk.hpp"

#include <string>

#include "common/text.hpp"

namespace brantel::meshout {

namespace {

// The coordinates that iterating over the point yields, each as str() writes it.
std::string point_line(py::handle point) {
    std::string line;
    for (py::handle coordinate : point) {
        if (!line.empty()) line += ' ';
        line += py_str(coordinate);
    }
    return line + "\n";
}

class Writer {
  public:
    explicit Writer(py::handle file) : write_(file.attr("write")) {}
    void operator()(const std::string& line) const { write_(py::str(line)); }

  private:
    py::object write_;
};

// The vector `attribute` of every element under the field name `field`, once per end point.
void vectors(const Writer& write, const py::tuple& structure, const char* attribute, const char* field) {
    write(std::string("VECTORS ") + field + " float\n");
    for (py::handle elem : structure) {
        const std::string line = point_line(elem.attr(attribute));
        write(line);
        write(line);
    }
}

}  // namespace

void write_vtk(py::handle file, const py::list& elements) {
    // The elements as they stand now: an element's attributes and the file's write are a caller's
    // code, which may change the list while it is walked.
    PyObject* copy = PySequence_Tuple(elements.ptr());
    if (!copy) throw py::error_already_set();
    const auto structure = py::reinterpret_steal<py::tuple>(copy);
    const Writer write(file);
    const std::size_t n = structure.size();
    for (const char* header :
         {"# vtk DataFile Version 3.0\n", "Coefficients\n", "ASCII\n", "DATASET POLYDATA\n"})
        write(header);
    write("POINTS " + std::to_string(2 * n) + " FLOAT\n");
    for (py::handle elem : structure) {
        write(point_line(elem.attr("ptA")));
        write(point_line(elem.attr("ptB")));
    }
    write("LINES " + std::to_string(n) + " " + std::to_string(3 * n) + "\n");
    for (std::size_t k = 0; k < n; ++k)
        write("2 " + std::to_string(2 * k) + " " + std::to_string(2 * k + 1) + "\n");
    write("POINT_DATA " + std::to_string(2 * n) + "\n");
    vectors(write, structure, "uloc", "Uloc");
    vectors(write, structure, "vloc", "Vloc");
}

}  // namespace brantel::meshout
