/*
 * Checks options that need another option given with them: unmet_scan_need returns the first entry
 * of scan_option_needs whose option is given without its needed one, and refusal words the
 * message.
 */
#include "capture/scan_options.h"

#include <algorithm>

namespace capture {

std::string OptionNeed::refusal(std::string_view option_named,
                                std::string_view needed_named) const {
  std::string what(purpose);
  // The needed option's name takes the place of the first '#' in purpose.
  what.replace(what.find('#'), 1, needed_named);
  return std::string(option_named) + " " + what + ": give " + std::string(needed_named) + " too";
}

const OptionNeed* unmet_scan_need(std::span<const std::string_view> given) {
  const auto is_given = [&](std::string_view name) {
    return std::find(given.begin(), given.end(), name) != given.end();
  };
  for (const OptionNeed& need : scan_option_needs) {
    if (is_given(need.option) && !is_given(need.needed)) return &need;
  }
  return nullptr;
}

}  // namespace capture
