// Nuclei by name: "16O" for (16, 8).

#include "batch/reaction_name.h"
#include "bindings.h"

namespace py = pybind11;

namespace capture_python {

void bind_nuclei(py::module_& module) {
  module.def("nucleus_name", &batch::partner_name, py::arg("A"), py::arg("Z"),
             "\"16O\" for (16, 8); \"A<A>Z<Z>\" where A or Z is not whole or Z has no symbol.");
}

}  // namespace capture_python
