/*
 * Points accumulate in the flat arrays until end_contour records them as a half-open index range,
 * which resultants later walks edge by edge.
 */
#include "section/section.hpp"

namespace brantel::section {

void Section::clear() {
    x_.clear();
    y_.clear();
    contours_.clear();
    laws_.clear();
    open_ = 0;
}

std::size_t Section::add_law(const laws::Law& law) {
    laws_.emplace_back(law);
    return laws_.size() - 1;
}

void Section::add_point(double x, double y) {
    x_.push_back(x);
    y_.push_back(y);
}

void Section::end_contour(std::size_t law) {
    contours_.push_back({open_, x_.size(), law});
    open_ = x_.size();
}

void Section::drop_open_points() {
    // Points before open_ belong to finished contours and stay.
    x_.resize(open_);
    y_.resize(open_);
}

Resultants Section::resultants(const Plane& plane) const {
    Resultants r;
    for (const Contour& c : contours_) {
        const LawIntegrand& law = laws_[c.law];
        // Four points give three edges, so closing a contour takes its first point repeated; an
        // empty or one-point contour gives none.
        for (std::size_t i = c.begin; i + 1 < c.end; ++i) {
            Shares s = edge_shares(x_[i], y_[i], x_[i + 1], y_[i + 1], plane, law);
            r.sums.n = r.sums.n + s.n;
            r.sums.mx = r.sums.mx + s.mx;
            r.sums.my = r.sums.my + s.my;
            ++r.edges;
        }
    }
    return r;
}

}  // namespace brantel::section
