// The cyclic garbage collector held off while native loops create many short-lived objects:
// its passes over a growing heap are pure overhead there. The collector is re-enabled on every
// exit (exceptions included) only if it was enabled on entry, so the caller's setting survives.
#pragma once
#include <pybind11/pybind11.h>

namespace brantel {

class GcPause {
  public:
    GcPause() : was_enabled_(PyGC_Disable() == 1) {}
    ~GcPause() {
        if (was_enabled_) PyGC_Enable();
    }
    GcPause(const GcPause&) = delete;
    GcPause& operator=(const GcPause&) = delete;

  private:
    bool was_enabled_;
};

}  // namespace brantel
