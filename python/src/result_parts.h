#pragma once
// A capture::Result as the dict the Python layer builds its Result from, and back:
//   reaction        (A1, Z1, A2, Z2)
//   end             "complete" or "shallow_pocket"
//   barrier         {name: value}; None for a value a shallow-pocket result lacks
//   r, V            the potential
//   B, D            the barrier distribution
//   E, sigma, l_max one entry per energy; l_max is the last partial wave computed
//   T               transmission, shape (energies, max_partial_wave + 1), 0 beyond l_max
//   warnings        [(code, message)] (parts_of only: no file holds them)
// The arrays of parts_of are read-only. Converting a dict back gives the same Result to
// the bit, less its warnings.

#include <pybind11/pybind11.h>

#include "capture/result.h"

namespace capture_python {

pybind11::dict parts_of(const capture::Result& result);

// Raises ValueError for parts that are not a Result: a missing key, an unknown end,
// arrays of mismatched lengths, an l_max outside -1 .. max_partial_wave.
capture::Result result_of(const pybind11::dict& parts);

}  // namespace capture_python
