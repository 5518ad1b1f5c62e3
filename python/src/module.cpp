// capture._capture: the C++ library seen from Python. The package `capture` builds its
// API on it; nothing here is meant to be called by users directly.

#include "bindings.h"

#ifndef CAPTURE_VERSION
#error "CAPTURE_VERSION is set by the build"
#endif

PYBIND11_MODULE(_capture, module) {
  module.doc() = "The capture library's computations; use the package `capture` instead.";
  module.attr("__version__") = CAPTURE_VERSION;
  capture_python::bind_errors(module);
  capture_python::bind_table(module);
  capture_python::bind_nuclei(module);
  capture_python::bind_result(module);
  capture_python::bind_compute(module);
}
