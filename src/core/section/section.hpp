// A section held in the core: contours with their laws, and the resultants of a strain plane
// as the plain successive sums of the edge shares, contour after contour, edge after edge.
//
// The points of all contours sit in two flat arrays and the laws in one list, so that a section
// read afresh at every call (the objects it comes from may have changed) can reuse the storage
// of the previous one.
#pragma once

#include <cstddef>
#include <vector>

#include "section/edge_integral.hpp"
#include "section/law_integrand.hpp"

namespace brantel::section {

struct Resultants {
    Shares sums;
    std::size_t edges = 0;  // how many edges were summed (none: the sums are the starting zeros)
};

class Section {
  public:
    // Empties the section, keeping its storage.
    void clear();
    // Adds a law; contours refer to it by its index.
    std::size_t add_law(const laws::Law& law);
    void add_point(double x, double y);
    // Closes the contour made of the points added since the previous one.
    void end_contour(std::size_t law);
    // Drops the points added since the last contour ended.
    void drop_open_points();

    Resultants resultants(const Plane& plane) const;

  private:
    struct Contour {
        std::size_t begin, end;  // its points; edge i runs from point i to point i + 1
        std::size_t law;
    };
    std::vector<double> x_, y_;
    std::vector<Contour> contours_;
    std::vector<LawIntegrand> laws_;
    std::size_t open_ = 0;  // first point of the contour being added
};

}  // namespace brantel::section
