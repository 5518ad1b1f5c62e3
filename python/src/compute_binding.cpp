// Computing a reaction and writing a result's files, with the GIL released while the
// library works.

#include <pybind11/numpy.h>
#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include <filesystem>

#include "bindings.h"
#include "capture/compute.h"
#include "capture/files.h"
#include "cross_section/transmission.h"
#include "result_parts.h"

namespace py = pybind11;

namespace capture_python {
namespace {

py::dict compute(double A1, double Z1, double A2, double Z2, const capture::NuclideTable& table,
                 unsigned threads) {
  capture::Result result;
  {
    py::gil_scoped_release released;
    result = capture::compute({A1, Z1, A2, Z2}, table, {threads});
  }
  return parts_of(result);
}

// The names of the files written, in the order the documents list them.
std::vector<std::string> write(const py::dict& parts, const std::filesystem::path& directory) {
  const capture::Result result = result_of(parts);
  {
    py::gil_scoped_release released;
    capture::write_files(result, directory.string());
  }
  std::vector<std::string> names;
  for (const capture::OutputFile& file : capture::output_files()) names.emplace_back(file.name);
  return names;
}

py::array_t<double> cross_section_factors(
    double mu, const py::array_t<double, py::array::c_style | py::array::forcecast>& E) {
  py::array_t<double> factors(E.request().shape);
  const double* energies = E.data();
  double* out = factors.mutable_data();
  for (py::ssize_t k = 0; k < E.size(); ++k)
    out[k] = cross_section::cross_section_factor(mu, energies[k]);
  return factors;
}

}  // namespace

void bind_compute(py::module_& module) {
  module.def("compute", &compute, py::arg("A1"), py::arg("Z1"), py::arg("A2"), py::arg("Z2"),
             py::arg("table"), py::arg("threads"),
             "The parts of a reaction's Result (see result_parts.h); threads 0: one per core.");
  module.def("write", &write, py::arg("parts"), py::arg("directory"),
             "Writes the files of a Result's parts into an existing directory; returns their "
             "names.");
  module.def("cross_section_factors", &cross_section_factors, py::arg("mu"), py::arg("E"),
             "pi / k^2 in mb at each energy E (MeV) for the reduced-mass energy mu (MeV): the "
             "factor of the partial-wave sum of the cross section.");
}

}  // namespace capture_python
