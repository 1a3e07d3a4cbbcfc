// The cyclic garbage collector's automatic passes held off while native loops create many
// short-lived objects: its passes over a growing heap are pure overhead there.
//
// Held off by a first threshold of 0, which stops automatic collection and leaves the
// collector's enabled flag alone: gc.disable() or gc.enable() called during a pause (by the
// caller's code run from the solve, or by another thread) is the caller's last word and stands.
// Pauses open at once (nested, or on several threads) are counted: the first sets the threshold,
// the last puts back what the first found, unless the threshold is no longer 0 by then (the
// caller set one meanwhile, and it stands). A threshold already 0 is the caller's: left alone.
// While a pause lasts gc.get_threshold() reads 0 first; gc.collect() collects as ever.
#pragma once
#include <pybind11/pybind11.h>

namespace brantel {

class GcPause {
  public:
    GcPause();
    ~GcPause();
    GcPause(const GcPause&) = delete;
    GcPause& operator=(const GcPause&) = delete;
};

}  // namespace brantel
