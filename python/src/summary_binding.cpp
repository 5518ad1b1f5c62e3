// A reaction's row in a scan's table, as the library makes a batch's summary row: the
// package learns the columns' names, order and values from here alone.

#include <pybind11/stl.h>

#include <cmath>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "bindings.h"
#include "capture/summary_row.h"

namespace py = pybind11;

namespace capture_python {
namespace {

// The energies of the columns of cross sections, as (frame, values), e.g. ("E*", [30.0]).
using AtEnergies = std::optional<std::pair<std::string, std::vector<double>>>;
// A reaction as the package holds it: ((A1, Z1), (A2, Z2)).
using Nuclei = std::pair<std::pair<double, double>, std::pair<double, double>>;

capture::SummaryColumns columns_of(const AtEnergies& at, std::optional<double> band) {
  capture::SummaryColumns columns;
  columns.band = band;
  if (at) {
    columns.at = capture::EnergySpec{frame_named(at->first), at->second};
  }
  return columns;
}

py::object python_value(const capture::SummaryValue& value) {
  return std::visit(
      [](const auto& v) -> py::object {
        using Value = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<Value, std::monostate>) {
          return py::none();
        } else if constexpr (std::is_same_v<Value, capture::GivenNumber>) {
          // A whole one as an int, as the package's Nucleus holds it.
          if (std::isfinite(v.value) && std::trunc(v.value) == v.value) {
            return py::reinterpret_steal<py::object>(PyLong_FromDouble(v.value));
          }
          return py::float_(v.value);
        } else {
          return py::cast(v);
        }
      },
      value);
}

py::list summary_columns(const AtEnergies& at, std::optional<double> band) {
  return py::cast(capture::summary_column_names(columns_of(at, band)));
}

// The row of `outcome`, a Result or the CaptureError that ended the computation of
// `reaction`, with the columns of `at` and `band`, each value by its column's name.
py::dict summary_row(const std::string& name, const py::handle& outcome, const Nuclei& reaction,
                     const AtEnergies& at, std::optional<double> band) {
  const capture::SummaryColumns columns = columns_of(at, band);
  capture::SummaryRow row;
  if (py::isinstance<capture::Result>(outcome)) {
    const capture::Result& result = outcome.cast<const capture::Result&>();
    py::gil_scoped_release released;
    row = capture::summary_row(name, result, columns);
  } else {
    const auto& [projectile, target] = reaction;
    row = capture::failed_summary_row(
        name, capture::Reaction{projectile.first, projectile.second, target.first, target.second},
        outcome.attr("number").cast<int>(), columns);
  }
  const std::vector<std::string> names = capture::summary_column_names(columns);
  py::dict values;
  for (std::size_t i = 0; i < names.size(); ++i) {
    values[py::str(names[i])] = python_value(row.values[i]);
  }
  return values;
}

}  // namespace

void bind_summary(py::module_& module) {
  module.def("summary_columns", &summary_columns, py::arg("at") = py::none(),
             py::arg("band") = py::none(),
             "The names of a scan's columns, those of a batch's summary.csv but its `line`, "
             "with the cross sections at the energies `at`, (frame, values), and with the "
             "band's edges of the level `band` beside each.");
  module.def("summary_row", &summary_row, py::arg("name"), py::arg("outcome"), py::arg("reaction"),
             py::arg("at") = py::none(), py::arg("band") = py::none(),
             "The row of the reaction named `name` by its columns: `outcome` is its Result or "
             "the CaptureError that ended the computation of `reaction`, ((A1, Z1), (A2, Z2)).");
}

}  // namespace capture_python
