#pragma once
// The options of a scan of many reactions that stand only beside another, stated once for
// every door that takes them: batch mode's command line, where each is an option of the
// same name ("--band"), and Python's compute_many, where each is an argument of that name.

#include <span>
#include <string>
#include <string_view>

namespace capture {

// `option` is taken only beside `needed`, whose values it works on.
struct OptionNeed {
  std::string_view option;
  std::string_view needed;
  // What `option` does with them, '#' standing for `needed` as its door names it.
  std::string_view purpose;

  // Why `option` is refused without `needed`, each named as the door that took them names
  // it: "band = ... gives the band of the `at` columns: give `at` too".
  std::string refusal(std::string_view option_named, std::string_view needed_named) const;
};

inline constexpr OptionNeed scan_option_needs[] = {
    // The band of a scan is that of the cross sections of its columns at chosen energies.
    {"band", "at", "gives the band of the # columns"},
};

// The first of scan_option_needs whose option is among `given` (names) and whose needed
// one is not; nullptr when every need is met.
const OptionNeed* unmet_scan_need(std::span<const std::string_view> given);

}  // namespace capture
