// A section held in the core: contours with their laws, and the resultants of a strain plane
// as the plain successive sums of the edge shares, contour after contour, edge after edge.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "section/edge_integral.hpp"

namespace brantel::section {

struct Contour {
    std::vector<double> x, y;  // the points in order; edge i runs from point i to point i + 1
    std::shared_ptr<const EdgeLaw> law;
};

struct Resultants {
    Shares sums;
    std::size_t edges = 0;  // how many edges were summed (none: the sums are the starting zeros)
};

class Section {
public:
    void add(Contour contour) { contours_.push_back(std::move(contour)); }
    const std::vector<Contour>& contours() const { return contours_; }

    Resultants resultants(const Plane& plane) const;

private:
    std::vector<Contour> contours_;
};

}  // namespace brantel::section
