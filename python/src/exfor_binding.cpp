// EXFOR entry files: their usable subentries, each with the parts of its measurement.

#include <pybind11/stl.h>

#include <string>

#include "bindings.h"
#include "capture/exfor.h"

namespace py = pybind11;

namespace capture_python {
namespace {

// The usable subentries of an entry file, per subentry a dict of subentry, pointer, code,
// process, reference, authors, conversions and measurement (the parts read_measurement
// gives), and the (code, message) of each warning of a subentry left out.
py::tuple exfor_subentries(const std::string& path) {
  const capture::ExforEntry entry = capture::read_exfor(path);
  py::list subentries;
  for (const capture::ExforSubentry& subentry : entry.usable) {
    py::dict parts;
    parts["subentry"] = subentry.subentry;
    parts["pointer"] = subentry.pointer;
    parts["code"] = subentry.code;
    parts["process"] = subentry.process;
    parts["reference"] = subentry.reference;
    parts["authors"] = subentry.authors;
    parts["conversions"] = subentry.conversions;
    parts["measurement"] = measurement_parts(subentry.measurement);
    subentries.append(parts);
  }
  py::list warnings;
  for (const capture::Warning& warning : entry.warnings) {
    warnings.append(py::make_tuple(warning.code, warning.message));
  }
  return py::make_tuple(subentries, warnings);
}

}  // namespace

void bind_exfor(py::module_& module) {
  module.def("exfor_subentries", &exfor_subentries, py::arg("path"),
             "The usable subentries of an EXFOR entry file, each as a dict, and the "
             "(code, message) of each subentry left out.");
  module.def(
      "read_exfor_measurement",
      [](const std::string& path, const std::string& subentry) {
        return measurement_parts(capture::read_exfor_measurement(path, subentry));
      },
      py::arg("path"), py::arg("subentry"),
      "The parts of one subentry's measurement, as read_measurement gives them.");
}

}  // namespace capture_python
