#pragma once
// Measured heavy-ion cross sections read from EXFOR entry files (the X4 exchange format of
// the IAEA Nuclear Data Section), as the library's Measurement (docs/validation.md).

#include <string>
#include <string_view>
#include <vector>

#include "capture/measurement.h"

namespace capture {

// One usable subentry: an excitation function of fusion (REACTION SF3 FUS) or of fission
// induced by a projectile of Z >= 6 on a target of Z >= 70 (F), the cross section itself
// (SF6 SIG, SF4, SF5, SF7, SF8 empty, SF9 empty, EXP or DERIV) of one reaction, a
// projectile of Z >= 3 and A >= 6 on a target of A >= 6 that is not a natural element,
// in absolute units, with at least three points of positive cross section.
struct ExforSubentry {
  std::string subentry;                  // "O1950016"
  int pointer = 0;                       // the REACTION pointer (1-9, A-Z as 10-35), 0 for none
  std::string code;                      // "14-SI-28(3-LI-6,FUS),,SIG,,,DERIV"
  std::string process;                   // "FUS" or "F"
  std::string reference;                 // "J,NP/A,368,173,1981": the entry's first REFERENCE
  std::string authors;                   // "M.Hugi et al."
  std::vector<std::string> conversions;  // what was converted, one line each
  Measurement measurement;               // name "6Li_28Si__O1950016", points sorted by energy
};

// Every usable subentry of an entry file, in the order of the file. Energies in the
// centre of mass (laboratory energies converted with mass numbers, non-relativistic),
// cross sections and their uncertainties in mb: the total uncertainty (ERR-T) where each
// point has one, else the quadrature sum of the components given (COMMON ones applied to
// every point, PER-CENT relative to the cross section); rows without a positive cross
// section are left out.
//
// What the reader cannot interpret in a subentry it would use (an unknown heading or
// unit, a number it cannot read, an energy given only as a range) fails with
// capture::Error 64 naming the file, entry, subentry, line and what, for example
//   "capture: severe (64): input conversion error, file D1041.x4, entry D1041,
//    subentry D1041005, line 212: 'l2.5' is not a number (DATA)";
// a file that cannot be opened fails with 9 or 30.
std::vector<ExforSubentry> read_exfor(const std::string& path);

// The same for an entry held in memory; `name` stands for its file.
std::vector<ExforSubentry> parse_exfor(std::string_view text, const std::string& name);

// The measurement of one subentry ("D1041005"; "D1041005.2" for the second reaction of a
// subentry with more than one usable); fails with Error 64 saying why a subentry is not
// usable or that the entry has none of that name.
Measurement read_exfor_measurement(const std::string& path, const std::string& subentry);

}  // namespace capture
