/*
 * Turns the row-changing options of a batch into stamp entries in the fixed order of one table.
 * Each value gets a single spelling, so equal settings compare equal as text, and an option not
 * given adds no entry.
 */
#include "batch/row_options.h"

#include <optional>
#include <string>
#include <string_view>

#include "capture/energies.h"
#include "textio/shortest_number.h"

namespace batch {
namespace {

std::string energy_list(const capture::EnergySpec& spec) {
  // A frame word followed by the values joined by commas with no blanks, for example
  // "E*=30,31,32", because a stamp value may not hold a blank.
  std::string text = std::string(capture::frame_word(spec.frame)) + '=';
  for (std::size_t i = 0; i < spec.values.size(); ++i) {
    if (i > 0) text += ',';
    text += textio::shortest_number(spec.values[i]);
  }
  return text;
}

struct RowOption {
  std::string_view name;
  std::optional<std::string> (*value)(const BatchOptions&);  // nothing when not given
};

// The order of this table is the order in which stamps record the options. stamp_record writes
// them in that order and parse_stamp demands the exact text, so a reorder changes every stamp that
// has more than one option.
constexpr RowOption row_changing[] = {
    {"--energies",
     [](const BatchOptions& o) {
       return o.energies.grid ? std::optional(energy_list(*o.energies.grid)) : std::nullopt;
     }},
    {"--at",
     [](const BatchOptions& o) {
       return o.energies.at ? std::optional(energy_list(*o.energies.at)) : std::nullopt;
     }},
    {"--band",
     [](const BatchOptions& o) {
       return o.energies.band ? std::optional(textio::shortest_number(*o.energies.band))
                              : std::nullopt;
     }},
};

}  // namespace

std::vector<StampedOption> row_options(const BatchOptions& options) {
  std::vector<StampedOption> given;
  for (const RowOption& option : row_changing) {
    if (std::optional<std::string> value = option.value(options)) {
      given.push_back({std::string(option.name), std::move(*value)});
    }
  }
  return given;
}

}  // namespace batch
