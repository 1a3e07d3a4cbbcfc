// The linear law E·eps and its primitives, all vanishing at zero strain.
#pragma once

namespace brantel::laws {

template <class T>
T lin(const T& eps, const T& E) { return E * eps; }
template <class T>
T lin_p1(const T& eps, const T& E) { return E * pow(eps, 2) / 2; }
template <class T>
T lin_p2(const T& eps, const T& E) { return E * pow(eps, 3) / 6; }
template <class T>
T lin_p3(const T& eps, const T& E) { return E * pow(eps, 4) / 24; }

template <class T>
T lin_order(int order, const T& eps, const T& E) {
    switch (order) {
        case 0: return lin(eps, E);
        case 1: return lin_p1(eps, E);
        case 2: return lin_p2(eps, E);
        default: return lin_p3(eps, E);
    }
}

}  // namespace brantel::laws
