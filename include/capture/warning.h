#pragma once
// What a computation that ran to its end still cannot vouch for, and what a reading of
// measured data left out.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace capture {

// The codes of the warnings, each with what it says, in the order a run gives them; last
// the one of reading an EXFOR entry (exfor.h).
enum class WarningCode {
  NotWhole,
  NegativeZ,
  MassBelowOne,
  ZAboveA,
  MissingNuclide,
  ModelMass,
  NoBarrier,
  NoPocket,
  EnergyNotPositive,
  NegativeEstar,
  NonFinite,
  BandOutsideCalibration,
  BandFewCalibrationPoints,
  SubentryLeftOut,
};

struct WarningCodeEntry {
  WarningCode id;
  std::string_view code;     // as Warning::code and the batch summary give it
  std::string_view meaning;  // one line of documentation
};

inline constexpr std::array warning_codes = {
    WarningCodeEntry{WarningCode::NotWhole, "not-whole",
                     "an A or Z of the reaction is not a whole number"},
    WarningCodeEntry{WarningCode::NegativeZ, "negative-z", "a proton number below 0"},
    WarningCodeEntry{WarningCode::MassBelowOne, "mass-below-one", "a mass number below 1"},
    WarningCodeEntry{WarningCode::ZAboveA, "z-above-a",
                     "a proton number above its mass number (A and Z swapped?)"},
    WarningCodeEntry{WarningCode::MissingNuclide, "missing-nuclide",
                     "a partner or the compound nucleus is not in the nuclide table"},
    WarningCodeEntry{WarningCode::ModelMass, "model-mass",
                     "a partner or the compound nucleus takes its mass from a liquid-drop "
                     "extension of the table (a record marked so)"},
    WarningCodeEntry{WarningCode::NoBarrier, "no-barrier",
                     "no barrier beyond the touching radius (B0 = 0)"},
    WarningCodeEntry{WarningCode::NoPocket, "no-pocket",
                     "no pocket at or inside the touching radius (Vpocket stays 500 MeV)"},
    WarningCodeEntry{WarningCode::EnergyNotPositive, "energy-not-positive",
                     "the energy grid, or a chosen energy, reaches E <= 0"},
    WarningCodeEntry{WarningCode::NegativeEstar, "negative-estar",
                     "the excitation energy E* of the compound nucleus is below 0"},
    WarningCodeEntry{WarningCode::NonFinite, "non-finite",
                     "a reported number or a value in a file is infinite or NaN"},
    WarningCodeEntry{WarningCode::BandOutsideCalibration, "band-outside-calibration",
                     "some energies of a band lie beyond the calibrated range of (E - Bm)/W1, "
                     "where the band is the range's end value"},
    WarningCodeEntry{WarningCode::BandFewCalibrationPoints, "band-few-calibration-points",
                     "the system's class gave fewer calibration points of its own than a "
                     "band of its own needs"},
    WarningCodeEntry{WarningCode::SubentryLeftOut, "subentry-left-out",
                     "a subentry of an EXFOR entry read whole holds something the reader "
                     "cannot interpret or does not trust, and is left out"},
};

constexpr std::string_view code_of(WarningCode id) {
  return warning_codes[static_cast<std::size_t>(id)].code;
}

// A warning: one of the codes above, and a sentence naming the cause and what to do.
// Warnings never change a result; they say which of its numbers are not physical.
struct Warning {
  std::string code;
  std::string message;
};

}  // namespace capture
