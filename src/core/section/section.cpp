#include "section/section.hpp"

namespace brantel::section {

Resultants Section::resultants(const Plane& plane) const {
    Resultants r;
    for (const Contour& c : contours_) {
        for (std::size_t i = 0; i + 1 < c.x.size(); ++i) {
            Shares s = edge_shares(c.x[i], c.y[i], c.x[i + 1], c.y[i + 1], plane, *c.law);
            r.sums.n = r.sums.n + s.n;
            r.sums.mx = r.sums.mx + s.mx;
            r.sums.my = r.sums.my + s.my;
            ++r.edges;
        }
    }
    return r;
}

}  // namespace brantel::section
