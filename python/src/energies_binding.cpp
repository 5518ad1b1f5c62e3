// Energies of one's choice: the energy list, a result's energies in each frame, and
// cross sections computed exactly at any energies of a result's reaction.

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "bindings.h"
#include "capture/energies.h"
#include "capture/result.h"

namespace py = pybind11;

namespace capture_python {
namespace {

using Energies = py::array_t<double, py::array::c_style | py::array::forcecast>;

// "'Ecm', 'Elab', 'Estar' ('E*')": each frame's name, its word beside it where they differ.
std::string frame_names_text() {
  std::string text;
  for (const capture::EnergyFrameEntry& frame : capture::energy_frames) {
    if (!text.empty()) text += ", ";
    text += "'" + std::string(frame.name) + "'";
    if (frame.word != frame.name) text += " ('" + std::string(frame.word) + "')";
  }
  return text;
}

// (name, word, axis label, doc) of each frame, in the library's order.
py::tuple frame_rows() {
  py::list rows;
  for (const capture::EnergyFrameEntry& frame : capture::energy_frames) {
    rows.append(py::make_tuple(frame.name, frame.word, frame.axis_label, frame.doc));
  }
  return py::tuple(rows);
}

py::tuple parse_energies(const std::string& text) {
  const capture::EnergySpec spec = capture::parse_energy_spec(text);
  return py::make_tuple(std::string(capture::frame_word(spec.frame)), spec.values);
}

py::array_t<double> energies_in_frame(const capture::Result& result, const std::string& word,
                                      const Energies& Ecm) {
  const capture::EnergyFrame frame = frame_named(word);
  py::array_t<double> values(Ecm.request().shape);
  double* out = values.mutable_data();
  for (py::ssize_t k = 0; k < Ecm.size(); ++k) {
    out[k] = capture::energy_in_frame(frame, Ecm.data()[k], result.reaction, result.barrier);
  }
  return values;
}

py::array_t<double> centre_of_mass_energies(const capture::Result& result,
                                            const std::string& word, const Energies& E) {
  const capture::EnergyFrame frame = frame_named(word);
  py::array_t<double> values(E.request().shape);
  double* out = values.mutable_data();
  for (py::ssize_t k = 0; k < E.size(); ++k) {
    out[k] = capture::centre_of_mass_energy(frame, E.data()[k], result.reaction, result.barrier);
  }
  return values;
}

// Energies computed between two looks for a pending signal: some milliseconds of work,
// so that Ctrl-C stops a long call about that much later.
constexpr std::size_t energies_between_signal_checks = 128;

// (sigma, [(code, message), ...]): the cross sections at the energies E, shaped as E, and
// the warnings the library gives for cross sections at chosen energies.
py::tuple sigma_at(const capture::Result& result, const std::string& word, const Energies& E) {
  const capture::EnergyFrame frame = frame_named(word);
  if (result.end != capture::End::Complete) {
    throw py::value_error(
        "the capture pocket is too shallow (Bcap less than 1 MeV): this result has no cross "
        "section at any energy");
  }
  std::vector<double> Ecm(static_cast<std::size_t>(E.size()));
  for (std::size_t k = 0; k < Ecm.size(); ++k) {
    Ecm[k] = capture::centre_of_mass_energy(frame, E.data()[k], result.reaction, result.barrier);
  }
  std::vector<capture::EnergyPoint> points;
  points.reserve(Ecm.size());
  for (std::size_t first = 0; first < Ecm.size(); first += energies_between_signal_checks) {
    // Python's signal handlers run here, with the GIL held; the exception one raised
    // (KeyboardInterrupt) ends the call.
    if (PyErr_CheckSignals() != 0) throw py::error_already_set();
    const std::span<const double> part = std::span<const double>(Ecm).subspan(
        first, std::min(energies_between_signal_checks, Ecm.size() - first));
    py::gil_scoped_release released;
    const std::vector<capture::EnergyPoint> computed =
        capture::cross_sections_at(result.barrier, part);
    points.insert(points.end(), computed.begin(), computed.end());
  }
  py::array_t<double> sigma(E.request().shape);
  double* out = sigma.mutable_data();
  for (std::size_t k = 0; k < points.size(); ++k) out[k] = points[k].sigma;
  py::list warnings;
  for (const capture::Warning& warning : capture::chosen_energy_warnings(points)) {
    warnings.append(py::make_tuple(warning.code, warning.message));
  }
  return py::make_tuple(sigma, warnings);
}

}  // namespace

capture::EnergyFrame frame_named(const std::string& word) {
  const std::optional<capture::EnergyFrame> frame = capture::frame_of(word);
  if (!frame) throw py::value_error("the frame is not one of " + frame_names_text());
  return *frame;
}

void bind_energies(py::module_& module) {
  module.attr("max_specified_energies") = capture::max_specified_energies;
  module.attr("energy_frames") = frame_rows();
  module.def("parse_energies", &parse_energies, py::arg("text"),
             "(frame, values) of an energy list such as \"E*=30:50:1\"; ValueError "
             "saying what is wrong with one that is not.");
  module.def(
      "sigma_column_name",
      [](const std::string& frame, double E) {
        return capture::sigma_column_name(frame_named(frame), E);
      },
      py::arg("frame"), py::arg("E"),
      "The summary's column name of the cross section at E in `frame`: \"sigma_mb@E*=35\".");
  module.def("energies_in_frame", &energies_in_frame, py::arg("result"), py::arg("frame"),
             py::arg("Ecm"),
             "The centre-of-mass energies Ecm (MeV) of the result's reaction in `frame`, a name "
             "or word of energy_frames.");
  module.def("centre_of_mass_energies", &centre_of_mass_energies, py::arg("result"),
             py::arg("frame"), py::arg("E"),
             "The centre-of-mass energies (MeV) of the energies E in `frame`, a name or word of "
             "energy_frames, for the result's reaction.");
  module.def("sigma_at", &sigma_at, py::arg("result"), py::arg("frame"), py::arg("E"),
             "(sigma, [(code, message), ...]): the cross sections (mb) at the energies E in "
             "`frame`, computed exactly, and the warnings of cross sections at chosen "
             "energies. The package gives it at most max_specified_energies energies.");
}

}  // namespace capture_python
