/*
 * Maps energy frames to and from their words and converts energies between a frame and the centre
 * of mass, all through the rows of energy_frames: a lookup finds a row by word or name, and a
 * conversion calls that row's own function.
 */
#include "capture/energy_frames.h"

namespace capture {

std::optional<EnergyFrame> frame_of(std::string_view word) {
  for (const EnergyFrameEntry& frame : energy_frames) {
    // Either spelling of a frame is accepted, and the first matching row wins; a word matching no
    // row gives nullopt.
    if (word == frame.word || word == frame.name) return frame.id;
  }
  return std::nullopt;
}

std::string_view frame_word(EnergyFrame frame) {
  return frame_entry(frame).word;
}

std::string frame_words_text(std::string_view default_note) {
  std::string text;
  for (std::size_t i = 0; i < std::size(energy_frames); ++i) {
    // For rows a, b, c the text is "a, b or c", and the default note goes right after the
    // centre-of-mass word.
    if (i > 0) text += i + 1 < std::size(energy_frames) ? ", " : " or ";
    text += energy_frames[i].word;
    if (energy_frames[i].id == EnergyFrame::Ecm) text += default_note;
  }
  return text;
}

double lab_energy(double Ecm, const Reaction& reaction) {
  return energy_in_frame(EnergyFrame::Elab, Ecm, reaction, Barrier{});
}

double centre_of_mass_energy(EnergyFrame frame, double E, const Reaction& reaction,
                             const Barrier& barrier) {
  return frame_entry(frame).to_centre_of_mass(E, reaction, barrier);
}

double energy_in_frame(EnergyFrame frame, double Ecm, const Reaction& reaction,
                       const Barrier& barrier) {
  return frame_entry(frame).from_centre_of_mass(Ecm, reaction, barrier);
}

}  // namespace capture
