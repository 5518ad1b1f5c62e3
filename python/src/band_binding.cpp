// The calibrated band and the classes of system it is calibrated by.

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <optional>
#include <string>
#include <vector>

#include "bindings.h"
#include "capture/band.h"
#include "capture/system_class.h"

namespace py = pybind11;

namespace capture_python {
namespace {

using Values = py::array_t<double, py::array::c_style | py::array::forcecast>;

// A view over the array's own buffer: as many doubles as the array holds, read in C order whatever
// its shape. It is valid only while the array lives, so the library call must finish before the
// argument is let go.
std::span<const double> values_of(const Values& values) {
  return {values.data(), static_cast<std::size_t>(values.size())};
}

// pybind11 copies the vector's values into the new 1-D array, so the array outlives the vector it
// came from.
py::array_t<double> array_of(const std::vector<double>& values) {
  return py::array_t<double>(static_cast<py::ssize_t>(values.size()), values.data());
}

// Each x is looked up on its own, so three flat arrays of x.size() come back whatever shape x has.
// outside[k] tells whether x[k] lies beyond the calibrated range.
py::tuple quantiles(const capture::Calibration& calibration, const std::string& system_class,
                    const Values& x, double level) {
  py::array_t<double> lo(x.size()), hi(x.size());
  py::array_t<bool> outside(x.size());
  for (py::ssize_t k = 0; k < x.size(); ++k) {
    const capture::BandEdges edges = calibration.edges(system_class, x.data()[k], level);
    lo.mutable_data()[k] = edges.lo;
    hi.mutable_data()[k] = edges.hi;
    outside.mutable_data()[k] = edges.outside;
  }
  return py::make_tuple(lo, hi, outside);
}

py::tuple band(double A1, double Z1, double A2, double Z2, const Values& Ecm, const Values& sigma,
               double Bm, double W1, double level, const std::optional<Values>& extra,
               const capture::Calibration& calibration) {
  // An absent `extra` reaches the library as an empty span, of length 0.
  const capture::Band found =
      capture::band({A1, Z1, A2, Z2}, values_of(Ecm), values_of(sigma), Bm, W1, level,
                    extra ? values_of(*extra) : std::span<const double>{}, calibration);
  py::list warnings;
  for (const capture::Warning& warning : found.warnings) {
    // Each warning becomes (message, code), message first, in the order the band gave them.
    warnings.append(py::make_tuple(warning.message, warning.code));
  }
  return py::make_tuple(array_of(found.low), array_of(found.high), warnings);
}

}  // namespace

void bind_band(py::module_& module) {
  // The band's levels in the library's order, as an immutable tuple.
  py::tuple levels(capture::band_levels.size());
  for (std::size_t k = 0; k < capture::band_levels.size(); ++k) {
    levels[k] = capture::band_levels[k];
  }
  module.attr("band_levels") = levels;
  module.attr("few_class_points") = capture::few_class_points;
  py::list classes;
  // (name, rule) for each class, in the order system_class tries them; the last one, whose rule
  // always holds, is the fallback.
  for (const capture::SystemClass& entry : capture::system_classes) {
    classes.append(py::make_tuple(std::string(entry.name), std::string(entry.rule)));
  }
  module.attr("system_classes") = classes;
  module.def(
      "system_class",
      [](double z1, double z2) { return std::string(capture::system_class(z1, z2)); },
      py::arg("Z1"), py::arg("Z2"), "The class of the system of proton numbers Z1 and Z2.");

  // The four texts reach the constructor as string views. `shipped` is bound with the reference
  // policy, so Python never deletes the calibration it returns.
  py::class_<capture::Calibration>(module, "Calibration",
                                   "The band's calibration: its edges of r at nodes of x.")
      .def(py::init<std::string_view, std::string_view, std::string_view, std::string_view>(),
           py::arg("quantiles_csv"), py::arg("classes_csv"), py::arg("quantiles_name"),
           py::arg("classes_name"))
      .def_static("shipped", &capture::Calibration::shipped, py::return_value_policy::reference,
                  "The calibration the library carries.")
      .def("quantiles", &quantiles, py::arg("system_class"), py::arg("x"), py::arg("level"),
           "The edges (lo, hi) of r at each x and whether x lies beyond the calibrated range.")
      .def("class_points", &capture::Calibration::class_points, py::arg("system_class"));
  module.def("band", &band, py::arg("A1"), py::arg("Z1"), py::arg("A2"), py::arg("Z2"),
             py::arg("Ecm"), py::arg("sigma"), py::arg("Bm"), py::arg("W1"), py::arg("level"),
             py::arg("extra"), py::arg("calibration"),
             "(low, high, [(message, code), ...]): the band around sigma at Ecm.");
}

}  // namespace capture_python
