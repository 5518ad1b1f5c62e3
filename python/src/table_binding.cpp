// capture::NuclideTable as capture.NuclideTable.

#include <pybind11/stl/filesystem.h>

#include <filesystem>
#include <string>

#include "bindings.h"
#include "capture/nuclide_table.h"

namespace py = pybind11;

namespace capture_python {

void bind_table(py::module_& module) {
  py::class_<capture::NuclideTable>(module, "NuclideTable", R"(A nuclide table, read once.

Records "A Z MassExcess BetaA BetaB", read by the console program's free-form rules.
The first 10000 records are loaded at once; a shorter table or a malformed record
among them raises CaptureError with the console run's diagnostic. A table is immutable
and may be shared by any number of threads computing at the same time.)")
      .def(py::init([](py::handle given) {
             const std::filesystem::path path = path_argument(given, "path");
             py::gil_scoped_release released;
             return capture::NuclideTable::from_file(path.string());
           }),
           py::arg("path"), "Reads the table file at `path` (str or os.PathLike).")
      .def_static(
          "from_text",
          [](py::handle given_text, py::handle given_name) {
            std::string text = text_argument(given_text, "text");
            std::string name = text_argument(given_name, "name");
            py::gil_scoped_release released;
            return capture::NuclideTable::from_text(std::move(text), std::move(name));
          },
          py::arg("text"), py::arg("name") = py::str("(nuclide table)"),
          "A table from its text; `name` stands for its file in diagnostics.")
      .def_property_readonly("name", &capture::NuclideTable::name,
                             "The name diagnostics give the table: the file's full path, "
                             "or the name given to from_text.")
      .def(
          "deformations",
          [](const capture::NuclideTable& table, double A, double Z) -> py::object {
            const auto found = table.deformations(A, Z);
            if (!found) return py::none();
            return py::make_tuple(found->beta2, found->beta4);
          },
          py::arg("A"), py::arg("Z"),
          "(beta2, beta4) of the record of (A, Z) (BetaA, BetaB), None where there is none.")
      .def("__repr__", [](const capture::NuclideTable& table) {
        return "capture.NuclideTable(" + py::repr(py::str(table.name())).cast<std::string>() + ")";
      });
  module.def(
      "read_table_text",
      [](py::handle given) {
        const std::filesystem::path path = path_argument(given, "path");
        std::string text;
        {
          py::gil_scoped_release released;
          text = capture::NuclideTable::read_text(path.string());
        }
        return text;
      },
      py::arg("path"),
      "The text of the table file at `path` (str or os.PathLike), each record bounded as "
      "NuclideTable(path) bounds it: CaptureError 66 beyond 1 MiB, 30 for a missing file.");
}

}  // namespace capture_python
