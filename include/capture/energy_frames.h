#pragma once
// The frames an energy may be given in, and the one list of them: the energy list and its
// messages, the usage text, the summary's column names, Python's frame arguments, a
// Result's energies in each frame, the plots' energy axes and the module's stub all go
// through `energy_frames`.

#include <cstddef>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "capture/barrier.h"
#include "capture/reaction.h"

namespace capture {

// Each has its row in energy_frames below, in this order. Ecm, the energy the model
// computes at and the files hold, comes first: it is the frame of an energy list that
// names none.
enum class EnergyFrame { Ecm, Elab, Estar };

struct EnergyFrameEntry {
  EnergyFrame id;
  // As an energy list and a summary's column write it ("E*=30:50:1", "sigma_mb@E*=35").
  std::string_view word;
  // As an identifier: Python's frame argument and a Result's attribute, pandas-friendly.
  // The word and the name are both read as the frame wherever a frame is given.
  std::string_view name;
  // The centre-of-mass energy of the energy E (MeV) given in this frame, and back; a
  // frame may use the reaction's mass numbers and the Q value of its barrier.
  double (*to_centre_of_mass)(double E, const Reaction& reaction, const Barrier& barrier);
  double (*from_centre_of_mass)(double Ecm, const Reaction& reaction, const Barrier& barrier);
  std::string_view axis_label;  // a plot's energy axis, in matplotlib's mathtext
  std::string_view doc;         // what the energy is, one line
};

inline constexpr EnergyFrameEntry energy_frames[] = {
    {EnergyFrame::Ecm, "Ecm", "Ecm", [](double E, const Reaction&, const Barrier&) { return E; },
     [](double Ecm, const Reaction&, const Barrier&) { return Ecm; }, R"($E_\mathrm{c.m.}$ (MeV))",
     "centre-of-mass energy, the E of the files"},
    // Non-relativistic with the mass numbers: the kinematics of the model's reduced mass.
    {EnergyFrame::Elab, "Elab", "Elab",
     [](double E, const Reaction& r, const Barrier&) { return (E * r.A2) / (r.A1 + r.A2); },
     [](double Ecm, const Reaction& r, const Barrier&) { return (Ecm * (r.A1 + r.A2)) / r.A2; },
     R"($E_\mathrm{lab}$ (MeV))",
     "kinetic energy of the projectile (A1, Z1) in the laboratory, on a target at rest"},
    // Q as the computation finds it (Barrier::Qvalue), at any energy: the report's E* is
    // this at B0.
    {EnergyFrame::Estar, "E*", "Estar",
     [](double E, const Reaction&, const Barrier& b) { return E - b.Qvalue; },
     [](double Ecm, const Reaction&, const Barrier& b) { return Ecm + b.Qvalue; }, R"($E^*$ (MeV))",
     "excitation energy of the compound nucleus"},
};

// A frame's row is found by its value.
inline constexpr bool energy_frames_in_order = [] {
  for (std::size_t i = 0; i < std::size(energy_frames); ++i) {
    if (static_cast<std::size_t>(energy_frames[i].id) != i) return false;
  }
  return true;
}();
static_assert(energy_frames_in_order, "energy_frames must list the frames in EnergyFrame's order");

inline constexpr const EnergyFrameEntry& frame_entry(EnergyFrame frame) {
  return energy_frames[static_cast<std::size_t>(frame)];
}

// The frame of a word or name of energy_frames ("E*" or "Estar"); none for any other.
std::optional<EnergyFrame> frame_of(std::string_view word);
// The frame's word in an energy list and a column name: "Ecm", "Elab" or "E*".
std::string_view frame_word(EnergyFrame frame);
// The frames' words as a sentence lists them, "Ecm, Elab or E*", with `default_note`
// after the word of Ecm, the frame of an energy list that names none: " (default)".
std::string frame_words_text(std::string_view default_note = {});

// The projectile's laboratory energy for the centre-of-mass energy Ecm (MeV):
// (Ecm (A1 + A2)) / A2.
double lab_energy(double Ecm, const Reaction& reaction);
// The centre-of-mass energy of the energy E given in `frame`, and back; `barrier` gives
// the Q value of E*.
double centre_of_mass_energy(EnergyFrame frame, double E, const Reaction& reaction,
                             const Barrier& barrier);
double energy_in_frame(EnergyFrame frame, double Ecm, const Reaction& reaction,
                       const Barrier& barrier);

}  // namespace capture
