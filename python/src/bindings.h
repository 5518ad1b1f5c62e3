#pragma once
// The pieces of the extension module capture._capture; each adds its names to the module.

#include <pybind11/pybind11.h>

#include <filesystem>
#include <string>

#include "capture/energy_frames.h"
#include "capture/error.h"

namespace capture_python {

void bind_errors(pybind11::module_& module);   // CaptureError
void bind_table(pybind11::module_& module);    // NuclideTable
void bind_nuclei(pybind11::module_& module);   // nucleus names and notation
void bind_result(pybind11::module_& module);   // Result, Barrier
void bind_compute(pybind11::module_& module);  // compute, compute_many, cross_section_factors
void bind_measurements(pybind11::module_& module);  // measured data, comparison, baseline
void bind_energies(pybind11::module_& module);  // energy lists, frames, sigma_at
void bind_exfor(pybind11::module_& module);          // EXFOR entry files
void bind_band(pybind11::module_& module);           // the calibrated band, classes of system
void bind_summary(pybind11::module_& module);        // a reaction's row in a scan's table

// A capture.CaptureError instance for `failure`, not raised.
pybind11::object capture_error(const capture::Error& failure);

// The path that the argument `name` gives as a str or an os.PathLike; a TypeError saying
// so for anything else.
std::filesystem::path path_argument(pybind11::handle value, const char* name);

// The text of the argument `name`, a str; a TypeError saying so for anything else.
std::string text_argument(pybind11::handle value, const char* name);

// The frame a word or name of capture::energy_frames gives ("E*", "Estar"); a ValueError
// listing the frames for any other.
capture::EnergyFrame frame_named(const std::string& word);

}  // namespace capture_python
