// Nuclei by name: "48Ca" read by the library's notation, and the name of (A, Z).

#include <string>
#include <string_view>

#include "bindings.h"
#include "capture/notation.h"

namespace py = pybind11;

namespace capture_python {
namespace {

py::tuple parse_nucleus(std::string_view text) {
  std::string problem;
  const auto nucleus = capture::parse_nucleus(text, &problem);
  if (!nucleus) throw py::value_error(problem);
  return py::make_tuple(nucleus->A, nucleus->Z);
}

py::tuple parse_reaction(std::string_view text) {
  std::string problem;
  const auto reaction = capture::parse_reaction(text, &problem);
  if (!reaction) throw py::value_error(problem);
  return py::make_tuple(py::make_tuple(reaction->A1, reaction->Z1),
                        py::make_tuple(reaction->A2, reaction->Z2));
}

}  // namespace

void bind_nuclei(py::module_& module) {
  module.def("parse_nucleus", &parse_nucleus, py::arg("text"),
             "(A, Z) of a nuclide written \"48Ca\", \"Ca48\" or \"Ca-48\"; ValueError saying "
             "why when the text is none.");
  module.def("parse_reaction", &parse_reaction, py::arg("text"),
             "((A1, Z1), (A2, Z2)) of a reaction written \"48Ca+248Cm\" or \"48Ca 248Cm\"; "
             "ValueError saying why when the text is none.");
  module.def("nucleus_name", &capture::nucleus_name, py::arg("A"), py::arg("Z"),
             "\"16O\" for (16, 8); \"A<A>Z<Z>\" where A or Z is not whole or Z has no symbol.");
}

}  // namespace capture_python
