// capture::NuclideTable as capture.NuclideTable.

#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include <filesystem>
#include <optional>
#include <string>

#include "bindings.h"
#include "capture/nuclide_table.h"

namespace py = pybind11;

namespace capture_python {

// Registers NuclideRecord before NuclideTable, so that the signatures of the table's methods that
// hand out records can name the Python type rather than a C++ one.
void bind_table(py::module_& module) {
  py::class_<capture::NuclideTable::Record>(module, "NuclideRecord",
                                            "What a nuclide's record of the table gives a "
                                            "computation.")
      .def_readonly("mass_excess", &capture::NuclideTable::Record::mass_excess,
                    "The mass excess (MeV).")
      .def_readonly("beta2", &capture::NuclideTable::Record::beta2,
                    "The first deformation parameter, BetaA.")
      .def_readonly("beta4", &capture::NuclideTable::Record::beta4,
                    "The second deformation parameter, BetaB.")
      .def_readonly("liquid_drop", &capture::NuclideTable::Record::liquid_drop,
                    "Whether the record is marked as a liquid-drop extension, a rough mass.")
      .def("__repr__", [](const capture::NuclideTable::Record& record) {
        // Formats with Python's str.format, where !r gives each field's Python repr, e.g.
        // liquid_drop=False, and a float as Python would print it.
        return py::str(
                   "NuclideRecord(mass_excess={!r}, beta2={!r}, beta4={!r}, "
                   "liquid_drop={!r})")
            .format(record.mass_excess, record.beta2, record.beta4, record.liquid_drop)
            .cast<std::string>();
      });
  py::class_<capture::NuclideTable>(module, "NuclideTable", R"(A nuclide table, read once.

Records "A Z MassExcess BetaA BetaB", read by the console program's free-form rules.
The first 10000 records are loaded at once; a shorter table or a malformed record
among them raises CaptureError with the console run's diagnostic. A table is immutable
and may be shared by any number of threads computing at the same time.)")
      .def(py::init([](py::handle given) {
             // The argument is turned into a path while the GIL is still held, because that step
             // reads a Python object; the release on the next line has to come after it.
             const std::filesystem::path path = path_argument(given, "path");
             // No Python objects are touched while the file is read, so other Python threads can
             // run meanwhile; the GIL is taken back when the lambda returns, before pybind11 wraps
             // the returned table.
             py::gil_scoped_release released;
             return capture::NuclideTable::from_file(path.string());
           }),
           py::arg("path"), "Reads the table file at `path` (str or os.PathLike).")
      .def_static(
          "from_text",
          [](py::handle given_text, py::handle given_name) {
            // Both arguments become owned std::strings before the GIL is released, so from_text
            // never reads a Python object; the strings are then moved into from_text rather than
            // copied.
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
            // This lookup keeps the GIL: it builds Python objects right after, and an absent
            // record becomes None rather than a tuple.
            const auto found = table.deformations(A, Z);
            if (!found) return py::none();
            return py::make_tuple(found->beta2, found->beta4);
          },
          py::arg("A"), py::arg("Z"),
          "(beta2, beta4) of the record of (A, Z) (BetaA, BetaB), None where there is none.")
      .def(
          "record",
          [](const capture::NuclideTable& table, double A, double Z) {
            // The lookup runs without the GIL; the returned value is converted into a Python
            // NuclideRecord, or None, only once the lambda has returned.
            py::gil_scoped_release released;
            return table.record(A, Z);
          },
          py::arg("A"), py::arg("Z"),
          "The NuclideRecord of (A, Z), the first from the start of the table as a partner "
          "lookup finds it; None where there is none.")
      .def(
          "with_record",
          [](const capture::NuclideTable& table, double A, double Z,
             std::optional<double> mass_excess, std::optional<double> beta2,
             std::optional<double> beta4) {
            py::gil_scoped_release released;
            // The braces pass the three overrides in the order mass_excess, beta2, beta4, and an
            // unset optional leaves the record's own value; a call builds a new table, so threads
            // reading this one see no change.
            return table.with_record(A, Z, {mass_excess, beta2, beta4});
          },
          py::arg("A"), py::arg("Z"), py::kw_only(), py::arg("mass_excess") = py::none(),
          py::arg("beta2") = py::none(), py::arg("beta4") = py::none(),
          "A new table whose record of (A, Z) holds the values given (mass_excess in MeV, "
          "beta2 = BetaA, beta4 = BetaB), the others its own: the table its text would be with "
          "them written into that record, grid of the first 10000 records included. This "
          "table is not changed. ValueError where there is no such record or a value is not "
          "finite.")
      .def("__repr__", [](const capture::NuclideTable& table) {
        // py::repr quotes and escapes the name, so a table made by from_text with the default name
        // shows as capture.NuclideTable('(nuclide table)').
        return "capture.NuclideTable(" + py::repr(py::str(table.name())).cast<std::string>() + ")";
      });
}

}  // namespace capture_python
