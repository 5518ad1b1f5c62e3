// EXFOR entry files: their usable subentries, each with its measurement.

#include <pybind11/stl.h>

#include <string>
#include <utility>

#include "bindings.h"
#include "capture/exfor.h"

namespace py = pybind11;

namespace capture_python {
namespace {

// The usable subentries of an entry file, and the (code, message) of each warning of a
// subentry left out.
py::tuple exfor_subentries(const std::string& path) {
  capture::ExforEntry entry = capture::read_exfor(path);
  py::list warnings;
  for (const capture::Warning& warning : entry.warnings) {
    warnings.append(py::make_tuple(warning.code, warning.message));
  }
  return py::make_tuple(py::cast(std::move(entry.usable)), warnings);
}

}  // namespace

void bind_exfor(py::module_& module) {
  using capture::ExforSubentry;
  // Copyable, so that capture.ExforSubentry, a subclass, is built from the one read.
  py::class_<ExforSubentry>(module, "ExforSubentryRecord",
                            "A usable subentry of an EXFOR entry as the library reads it.")
      .def(py::init<const ExforSubentry&>(), py::arg("record"))
      .def_readonly("subentry", &ExforSubentry::subentry)
      .def_readonly("pointer", &ExforSubentry::pointer)
      .def_readonly("code", &ExforSubentry::code)
      .def_readonly("process", &ExforSubentry::process)
      .def_readonly("reference", &ExforSubentry::reference)
      .def_readonly("authors", &ExforSubentry::authors)
      .def_property_readonly(
          "conversions", [](const ExforSubentry& s) { return py::tuple(py::cast(s.conversions)); })
      .def_readonly("measurement", &ExforSubentry::measurement);
  module.def("exfor_subentries", &exfor_subentries, py::arg("path"),
             "The usable subentries of an EXFOR entry file, each an ExforSubentryRecord, and "
             "the (code, message) of each subentry left out.");
  module.def("read_exfor_measurement", &capture::read_exfor_measurement, py::arg("path"),
             py::arg("subentry"), "One subentry's measurement, a MeasurementRecord.");
}

}  // namespace capture_python
