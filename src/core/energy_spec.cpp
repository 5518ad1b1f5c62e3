/*
 * Turns an energy list into an EnergySpec: an optional frame word and "=", then comma-separated
 * single energies and START:STOP:STEP ranges, read into one strictly increasing list of finite
 * values. SpecReader keeps the whole text so that every refusal can quote it, and every problem
 * throws std::invalid_argument through refuse. Without a frame word the spec keeps its default
 * frame. sigma_column_name builds the header of the column for one chosen energy.
 */
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>

#include "capture/energies.h"
#include "textio/excerpt.h"
#include "textio/field_number.h"
#include "textio/shortest_number.h"
#include "textio/split.h"
#include "textio/trimmed.h"

namespace capture {
namespace {

// A range's STOP counts as reached when it lies this fraction of a step beyond the last
// energy: "0:0.3:0.1" ends at 0.3 although 0.3 / 0.1 is 2.9999999999999996.
constexpr double stop_tolerance = 1e-9;

// Every message quotes an excerpt of the whole list, then gives the reason after a colon.
[[noreturn]] void refuse(std::string_view text, const std::string& why) {
  throw std::invalid_argument("invalid energy list " + textio::quoted_excerpt(text) +
                              ": " + why);
}

using textio::trimmed;

class SpecReader {
 public:
  explicit SpecReader(std::string_view whole) : whole_(whole) {}

  double number(std::string_view word) const {
    const textio::FieldNumber<double> read = textio::field_number<double>(word);
    // A word that reads as a number but overflows skips this check and is refused below as not
    // finite rather than as not a number.
    if (!read && !read.out_of_range) {
      refuse(whole_, textio::quoted_excerpt(word) + " is not a number");
    }
    if (!read || !std::isfinite(read.value)) {
      refuse(whole_, textio::quoted_excerpt(word) + " is not a finite number");
    }
    return read.value;
  }

  void add(double E, std::vector<double>& values) const {
    // The negated comparison also refuses NaN, since any comparison with NaN is false.
    if (!(std::fabs(E) <= max_energy_size)) {
      refuse(whole_, textio::shortest_number(E) + " MeV lies beyond " +
                         std::to_string(static_cast<long long>(max_energy_size)) +
                         " MeV in size, the most the files show in every frame");
    }
    // Strictly increasing: "1,1" is refused, and so is a range that starts at or below an energy
    // given earlier.
    if (!values.empty() && !(E > values.back())) {
      refuse(whole_, "the energies must increase, but " + textio::shortest_number(E) + " follows " +
                         textio::shortest_number(values.back()));
    }
    values.push_back(E);
  }

  void range(std::string_view item, std::vector<double>& values) const {
    const std::vector<std::string_view> parts = textio::split(item, ':');
    if (parts.size() != 3) refuse(whole_, "a range is START:STOP:STEP, not " + textio::quoted_excerpt(item));
    const double start = number(trimmed(parts[0])), stop = number(trimmed(parts[1])),
                 step = number(trimmed(parts[2]));
    if (!(step > 0)) refuse(whole_, "the step of " + textio::quoted_excerpt(item) + " is not above 0");
    if (stop < start) refuse(whole_, "the range " + textio::quoted_excerpt(item) + " runs backwards");
    // For "10:12:0.5", (12 - 10) / 0.5 = 4 steps, so 5 energies: 10, 10.5, 11, 11.5 and 12.
    const double steps = std::floor((stop - start) / step + stop_tolerance);
    // Checked before the conversion to size_t, so the cast only ever sees a step count below the
    // cap.
    if (!(steps < static_cast<double>(max_specified_energies))) too_many();
    const auto count = static_cast<std::size_t>(steps) + 1;
    // Energies from earlier items count too, so several ranges together still stay within
    // max_specified_energies.
    if (values.size() + count > max_specified_energies) too_many();
    // Each energy is start + k * step rather than a running sum, so rounding does not build up;
    // add still checks the size and order of each.
    for (std::size_t k = 0; k < count; ++k) add(start + step * static_cast<double>(k), values);
  }

  [[noreturn]] void too_many() const {
    refuse(whole_, "more than " + std::to_string(max_specified_energies) + " energies");
  }

 private:
  std::string_view whole_;
};

}  // namespace

EnergySpec parse_energy_spec(std::string_view text) {
  const SpecReader reader(text);
  EnergySpec spec;
  std::string_view items = text;
  // Only the first "=" separates the frame word; everything after it is read as items.
  if (const std::size_t equals = text.find('='); equals != std::string_view::npos) {
    const std::string_view word = trimmed(text.substr(0, equals));
    const std::optional<EnergyFrame> frame = frame_of(word);
    if (!frame) {
      refuse(text, "the frame " + textio::quoted_excerpt(word) + " is not " + frame_words_text());
    }
    spec.frame = *frame;
    items = text.substr(equals + 1);
  }
  // Blank input, or a frame with nothing after "=", is refused here before any item is split.
  if (trimmed(items).empty()) refuse(text, "no energy");
  for (std::string_view item : textio::split(items, ',')) {
    item = trimmed(item);
    if (item.empty()) refuse(text, "an empty item between commas");
    if (item.find(':') != std::string_view::npos) {
      reader.range(item, spec.values);
    } else {
      // A single energy is checked against the cap before it is added; ranges check their whole
      // count themselves.
      if (spec.values.size() == max_specified_energies) reader.too_many();
      reader.add(reader.number(item), spec.values);
    }
  }
  return spec;
}

// For frame word w and E = 1.5, the name is "sigma_mb@w=1.5".
std::string sigma_column_name(EnergyFrame frame, double E) {
  return "sigma_mb@" + std::string(frame_word(frame)) + "=" + textio::shortest_number(E);
}

}  // namespace capture
