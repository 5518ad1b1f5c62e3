#pragma once
// Energies of one's choice: the energy list "E*=30:50:1", "Elab=240,245,250" or
// "60:110:0.25" in a frame of energy_frames, and the cross sections computed exactly at
// them.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "capture/barrier.h"
#include "capture/curve_points.h"
#include "capture/energy_frames.h"
#include "capture/warning.h"

namespace capture {

// The most energies one energy list holds; a range that would give more is refused
// before any energy is formed.
inline constexpr std::size_t max_specified_energies = 10000;

// The largest size of an energy of an energy list, MeV. The files show a centre-of-mass
// energy in ten columns with two decimals, -999999.99 to 9999999.99 (F10.2); an energy
// within this bound is shown there in every frame, E*'s Ecm = E* - Q for any Q below
// 899999.99 MeV in size, so that no record of a run is written as asterisks for its
// energy (diagnostic 63 on every line of T.dat).
inline constexpr double max_energy_size = 1e5;

// Energies in one frame, strictly increasing.
struct EnergySpec {
  EnergyFrame frame = EnergyFrame::Ecm;
  std::vector<double> values;  // MeV
};

// Reads "[FRAME=]ITEM,ITEM,...": FRAME is a word or name of energy_frames, Ecm when none
// is given; each ITEM is an energy or a range START:STOP:STEP, the energies START + k
// STEP for k = 0, 1, ... up to STOP (included when it falls on a step, within 1e-9 of
// one). Blanks around the parts are ignored. Throws std::invalid_argument, whose what()
// is one line saying what is wrong, for an empty energy list or item, an unknown frame, a
// word that is not a number, a value that is not finite, a step that is not above 0, a
// range whose STOP lies below its START, energies that do not increase, an energy beyond
// max_energy_size in size and more than max_specified_energies energies.
EnergySpec parse_energy_spec(std::string_view text);

// The name of the column of the cross section at the energy E given in `frame`, in a
// batch's summary and a Python scan's table: "sigma_mb@E*=35", "sigma_mb@Elab=240.5",
// the energy in the fewest digits that read back as E.
std::string sigma_column_name(EnergyFrame frame, double E);

// The cross sections and transmissions at the centre-of-mass energies `Ecm`, in their
// order, for a complete computation's `barrier`: each the bits compute gives at that
// energy, on the default grid or an energy list alike.
std::vector<EnergyPoint> cross_sections_at(const Barrier& barrier, std::span<const double> Ecm);

// The warnings of cross sections computed at chosen energies, `points` as
// cross_sections_at gives them in any order, by the rule compute applies to its own
// energies: energy-not-positive when an energy lies at or below 0, naming the lowest, and
// non-finite when a cross section or a transmission is not finite (an energy of 0 among
// them), naming how many and the first. Batch mode's --at and Python's sigma_at warn so.
std::vector<Warning> chosen_energy_warnings(std::span<const EnergyPoint> points);

}  // namespace capture
