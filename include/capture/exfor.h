#pragma once
// Measured heavy-ion cross sections read from EXFOR entry files (the X4 exchange format of
// the IAEA Nuclear Data Section), as the library's Measurement (docs/validation.md).

#include <string>
#include <string_view>
#include <vector>

#include "capture/measurement.h"
#include "capture/warning.h"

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

// An entry file read: its usable subentries, and a warning for each subentry left out.
struct ExforEntry {
  std::vector<ExforSubentry> usable;  // in the order of the file
  // One subentry-left-out warning (warning.h) per subentry of the data the reader takes
  // that it refuses, in the order of the file, naming where and why:
  //   "file D1041.x4, entry D1041, subentry D1041005, line 212: 'l2.5' is not a number
  //    (DATA); the subentry is left out".
  // Subentries of other data (another process or quantity, relative units, fewer than
  // three points) are passed over without a word.
  std::vector<Warning> warnings;
};

// Every usable subentry of an entry file. Energies in the centre of mass (laboratory
// energies converted with mass numbers, non-relativistically), cross sections and their
// uncertainties in mb: the total uncertainty (ERR-T) where each point has one, else the
// quadrature sum of the components given (COMMON ones applied to every point, PER-CENT
// relative to the cross section; an asymmetric one, +DATA-ERR and -DATA-ERR, counts with
// the larger of its two sides); rows without a positive cross section are left out.
//
// What the reader cannot interpret or does not trust in a subentry of the data it takes
// (an unknown heading or unit, a number it cannot read, an energy given only as a range,
// a negative uncertainty, a COMMON value missing, every point at one COMMON energy, a
// nucleus beyond the nuclide grid, a subentry number given twice, a malformed table)
// leaves that subentry out with its warning; the others are read. A fault before the
// first subentry or in the first, whose reference and COMMON every other takes, fails
// with capture::Error 64 naming the file, entry, subentry, line and what, for example
//   "capture: severe (64): input conversion error, file D1041.x4, entry D1041,
//    subentry D1041001, line 12: COMMON declares 2 fields and gives values for 1";
// a file that cannot be opened fails with 9 or 30.
ExforEntry read_exfor(const std::string& path);

// The same for an entry held in memory; `name` stands for its file.
ExforEntry parse_exfor(std::string_view text, const std::string& name);

// The measurement of one subentry ("D1041005"; "D1041005.2" for the second reaction of a
// subentry with more than one usable); fails with Error 64 saying why a subentry is not
// usable (for one left out, where and what, as its warning says) or that the entry has
// none of that name, which is quoted as every message quotes its input: at most 40 bytes,
// each that is not printable ASCII escaped.
Measurement read_exfor_measurement(const std::string& path, const std::string& subentry);

}  // namespace capture
