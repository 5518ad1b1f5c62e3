// Computing reactions, one or many, with the GIL released while the library works.

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <array>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "bindings.h"
#include "capture/compute.h"
#include "capture/compute_many.h"
#include "capture/cross_section_factor.h"

namespace py = pybind11;

namespace capture_python {
namespace {

// `energies`: an energy list (energies.h), the default grid when none.
capture::Result compute(double A1, double Z1, double A2, double Z2,
                        const capture::NuclideTable& table, unsigned threads,
                        const std::optional<std::string>& energies) {
  capture::ComputeOptions options{threads};
  if (energies) options.energies = capture::parse_energy_spec(*energies);
  py::gil_scoped_release released;
  return capture::compute({A1, Z1, A2, Z2}, table, options);
}

// A signal handler of Python's (Ctrl-C's KeyboardInterrupt) raised an exception while the
// reactions were computed; it is pending in the calling thread.
struct Interrupted {};

// Each reaction's Result, or the CaptureError that ended it. The reactions are computed
// with the GIL released; each outcome is made a Python object as its turn comes, and
// Python's signal handlers run between two of them, so that Ctrl-C stops a long scan
// within about one reaction's time.
py::list compute_many(const std::vector<std::array<double, 4>>& numbers,
                      const capture::NuclideTable& table, unsigned jobs,
                      const std::optional<std::string>& energies) {
  std::vector<capture::Reaction> reactions;
  reactions.reserve(numbers.size());
  for (const auto& [A1, Z1, A2, Z2] : numbers) reactions.push_back({A1, Z1, A2, Z2});
  capture::ComputeManyOptions options{jobs};
  if (energies) options.energies = capture::parse_energy_spec(*energies);
  py::list results;
  const auto take = [&](std::size_t, const capture::Outcome& outcome) {
    const py::gil_scoped_acquire acquired;
    if (PyErr_CheckSignals() != 0) throw Interrupted{};
    if (const auto* result = std::get_if<capture::Result>(&outcome)) {
      results.append(py::cast(*result));
    } else {
      results.append(capture_error(std::get<capture::Error>(outcome)));
    }
  };
  try {
    const py::gil_scoped_release released;
    capture::compute_many(reactions, table, take, options);
  } catch (const Interrupted&) {
    throw py::error_already_set();
  }
  return results;
}

py::array_t<double> cross_section_factors(
    double mu, const py::array_t<double, py::array::c_style | py::array::forcecast>& E) {
  py::array_t<double> factors(E.request().shape);
  const double* energies = E.data();
  double* out = factors.mutable_data();
  for (py::ssize_t k = 0; k < E.size(); ++k)
    out[k] = capture::cross_section_factor(mu, energies[k]);
  return factors;
}

}  // namespace

void bind_compute(py::module_& module) {
  module.def("compute", &compute, py::arg("A1"), py::arg("Z1"), py::arg("A2"), py::arg("Z2"),
             py::arg("table"), py::arg("threads"), py::arg("energies") = py::none(),
             "The Result of a reaction; threads 0: one per core; energies: an energy list "
             "such as \"E*=30:50:1\", the default grid when None.");
  module.def("compute_many", &compute_many, py::arg("reactions"), py::arg("table"), py::arg("jobs"),
             py::arg("energies") = py::none(),
             "Computes each (A1, Z1, A2, Z2) on `jobs` threads (0: one per core); for each, its "
             "Result or the CaptureError that ended it, in order.");
  module.def("cross_section_factors", &cross_section_factors, py::arg("mu"), py::arg("E"),
             "pi / k^2 in mb at each energy E (MeV) for the reduced-mass energy mu (MeV): the "
             "factor of the partial-wave sum of the cross section.");
}

}  // namespace capture_python
