#pragma once
// The pieces of the extension module capture._capture; each adds its names to the module.

#include <pybind11/pybind11.h>

namespace capture_python {

void bind_errors(pybind11::module_& module);   // CaptureError
void bind_table(pybind11::module_& module);    // NuclideTable
void bind_nuclei(pybind11::module_& module);   // nucleus names and notation
void bind_compute(pybind11::module_& module);  // compute, write, cross_section_factors
void bind_summary(pybind11::module_& module);  // summary_csv, for compute_many
void bind_measurements(pybind11::module_& module);  // measured data, comparison, baseline

}  // namespace capture_python
