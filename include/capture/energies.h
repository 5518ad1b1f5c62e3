#pragma once
// Energies of one's choice: the energy list "E*=30:50:1", "Elab=240,245,250" or
// "60:110:0.25", its three frames, and the cross sections computed exactly at them.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "capture/barrier.h"
#include "capture/curve_points.h"
#include "capture/reaction.h"
#include "capture/warning.h"

namespace capture {

// The frame an energy is given in (docs/physics.md):
//   Ecm    the centre-of-mass energy, MeV, the energy the model computes at;
//   Elab   the projectile's laboratory energy on a target at rest,
//          Ecm = (Elab A2) / (A1 + A2), non-relativistic, with the mass numbers;
//   Estar  the compound nucleus's excitation energy, E* = Ecm + Q, with the reaction's
//          Q value as the computation finds it (Barrier::Qvalue).
enum class EnergyFrame { Ecm, Elab, Estar };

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

// Reads "[FRAME=]ITEM,ITEM,...": FRAME is Ecm (the default), Elab or E* (also written
// Estar); each ITEM is an energy or a range START:STOP:STEP, the energies START + k STEP
// for k = 0, 1, ... up to STOP (included when it falls on a step, within 1e-9 of one).
// Blanks around the parts are ignored. Throws std::invalid_argument, whose what() is one
// line saying what is wrong, for an empty energy list or item, an unknown frame, a word
// that is not a number, a value that is not finite, a step that is not above 0, a range
// whose STOP lies below its START, energies that do not increase, an energy beyond
// max_energy_size in size and more than max_specified_energies energies.
EnergySpec parse_energy_spec(std::string_view text);

// The frame of a word: "Ecm", "Elab", "E*" or "Estar"; none for any other.
std::optional<EnergyFrame> frame_of(std::string_view word);
// The frame's word in an energy list and a column name: "Ecm", "Elab" or "E*".
std::string_view frame_word(EnergyFrame frame);

// The name of the column of the cross section at the energy E given in `frame`, in a
// batch's summary and a Python scan's table: "sigma_mb@E*=35", "sigma_mb@Elab=240.5",
// the energy in the fewest digits that read back as E.
std::string sigma_column_name(EnergyFrame frame, double E);

// The projectile's laboratory energy for the centre-of-mass energy Ecm (MeV):
// (Ecm (A1 + A2)) / A2.
double lab_energy(double Ecm, const Reaction& reaction);
// The centre-of-mass energy of the energy E given in `frame`, and back; `barrier` gives
// the Q value of E*.
double centre_of_mass_energy(EnergyFrame frame, double E, const Reaction& reaction,
                             const Barrier& barrier);
double energy_in_frame(EnergyFrame frame, double Ecm, const Reaction& reaction,
                       const Barrier& barrier);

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
