// capture._capture: the C++ library seen from Python. The package `capture` builds its
// API on it; nothing here is meant to be called by users directly.

#include <string>

#include "bindings.h"
#include "capture/version.h"

PYBIND11_MODULE(_capture, module) {
  module.doc() = "The capture library's computations; use the package `capture` instead.";
  module.attr("__version__") = std::string(capture::version);
  capture_python::bind_errors(module);
  capture_python::bind_table(module);
  capture_python::bind_nuclei(module);
  capture_python::bind_result(module);
  capture_python::bind_compute(module);
  capture_python::bind_measurements(module);
  capture_python::bind_energies(module);
  capture_python::bind_exfor(module);
  capture_python::bind_band(module);
  capture_python::bind_summary(module);
}
