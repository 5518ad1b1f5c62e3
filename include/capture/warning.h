#pragma once
// What a computation that ran to its end still cannot vouch for.

#include <string>

namespace capture {

// A warning: a short code, and a sentence naming the cause and what to do. Warnings
// never change a result; they say which of its numbers are not physical. The codes:
//   not-whole            an A or Z of the reaction is not a whole number
//   negative-z           a proton number below 0
//   mass-below-one       a mass number below 1
//   z-above-a            a proton number above its mass number (A and Z swapped?)
//   missing-nuclide      a partner or the compound nucleus is not in the nuclide table
//   model-mass           a partner or the compound nucleus takes its mass from a
//                        liquid-drop extension of the table (a record marked so)
//   no-barrier           no barrier beyond the touching radius (B0 = 0)
//   no-pocket            no pocket at or inside the touching radius (Vpocket stays 500 MeV)
//   energy-not-positive  the energy grid reaches E <= 0
//   negative-estar       the excitation energy E* of the compound nucleus is below 0
//   non-finite           a reported number or a value in a file is infinite or NaN
struct Warning {
  std::string code;
  std::string message;
};

}  // namespace capture
