// Nuclei by name: "48Ca" read by the library's notation, and the name of (A, Z).

#include <string>
#include <string_view>

#include "bindings.h"
#include "capture/notation.h"

namespace py = pybind11;

namespace capture_python {
namespace {

// The library signals an unreadable name by an empty result and fills `problem`, which becomes the
// ValueError text unchanged; otherwise only A and Z are handed to Python.
py::tuple parse_nucleus(std::string_view text) {
  std::string problem;
  const auto nucleus = capture::parse_nucleus(text, &problem);
  if (!nucleus) throw py::value_error(problem);
  return py::make_tuple(nucleus->A, nucleus->Z);
}

// As a batch line reads it; a ValueError says why the text is no reaction.
py::tuple parse_reaction(std::string_view text) {
  std::string problem;
  capture::Reaction reaction;
  try {
    // read_reaction reports failure by throwing capture::Error, and may or may not have filled
    // `problem` before it does.
    reaction = capture::read_reaction(text, &problem);
  } catch (const capture::Error& failure) {
    // When the library gave no reason, the message names the accepted spellings and carries the
    // failure's own diagnostic number.
    if (problem.empty()) {
      problem = "\"" + std::string(text) +
                "\" is not a reaction: write projectile and target, as in 48Ca 248Cm or "
                "48Ca+248Cm, or the four numbers A1 Z1 A2 Z2, as in 48 20 248 96 (read as the "
                "console reads them, they end with diagnostic " +
                std::to_string(failure.number()) + ")";
    }
    // Every unreadable text reaches Python as a ValueError, whichever way the library failed.
    throw py::value_error(problem);
  }
  // The same nesting parse_nucleus gives, one (A, Z) pair per nucleus, projectile first.
  return py::make_tuple(py::make_tuple(reaction.A1, reaction.Z1),
                        py::make_tuple(reaction.A2, reaction.Z2));
}

}  // namespace

void bind_nuclei(py::module_& module) {
  module.def("parse_nucleus", &parse_nucleus, py::arg("text"),
             "(A, Z) of a nuclide written \"48Ca\", \"Ca48\" or \"Ca-48\"; ValueError saying "
             "why when the text is none.");
  module.def("parse_reaction", &parse_reaction, py::arg("text"),
             "((A1, Z1), (A2, Z2)) of a reaction written as a batch line holds it: "
             "\"48Ca+248Cm\", \"48Ca 248Cm\" or \"48 20 248 96\"; ValueError saying why when "
             "the text is none.");
  module.def("nucleus_name", &capture::nucleus_name, py::arg("A"), py::arg("Z"),
             "\"16O\" for (16, 8); \"A<A>Z<Z>\" where A or Z is not whole or Z has no symbol.");
  // reaction_name takes a Reaction, so the lambda lets Python pass four plain numbers, packed in
  // the order A1, Z1, A2, Z2.
  module.def(
      "reaction_name",
      [](double A1, double Z1, double A2, double Z2) {
        return capture::reaction_name({A1, Z1, A2, Z2});
      },
      py::arg("A1"), py::arg("Z1"), py::arg("A2"), py::arg("Z2"),
      "\"16O_208Pb\": the reaction's name in tables and batch directories.");
  module.def("repeated_name", &capture::repeated_name, py::arg("name"), py::arg("occurrence"),
             "The name of the occurrence-th (from 1) reaction of one name in a table: the "
             "name, then \"<name>_2\", \"<name>_3\", ...");
}

}  // namespace capture_python
