#pragma once
// Classes of system: where a reaction stands among heavy-ion reactions, by the charges of
// its nuclei. The validation and the calibrated band (band.h) report and calibrate by it.

#include <array>
#include <cmath>
#include <string_view>

namespace capture {

struct SystemClass {
  std::string_view name;  // "medium"
  std::string_view rule;  // the rule in words, "500 <= Z1 Z2 < 1600"
  // Whether the rule holds for the proton numbers, rounded to whole numbers.
  bool (*holds)(double z1, double z2);
};

// The first class whose rule holds names a system's class.
inline constexpr std::array<SystemClass, 4> system_classes = {{
    {"superheavy-forming", "Z_CN >= 104", [](double z1, double z2) { return z1 + z2 >= 104; }},
    {"heavy", "Z1 Z2 >= 1600", [](double z1, double z2) { return z1 * z2 >= 1600; }},
    {"medium", "500 <= Z1 Z2 < 1600", [](double z1, double z2) { return z1 * z2 >= 500; }},
    {"light", "Z1 Z2 < 500", [](double, double) { return true; }},
}};

// The class of the system of projectile charge `z1` and target charge `z2`, each rounded
// to the nearest whole number (a half to the even one).
inline std::string_view system_class(double z1, double z2) {
  const double rounded1 = std::nearbyint(z1);
  const double rounded2 = std::nearbyint(z2);
  for (const SystemClass& entry : system_classes) {
    if (entry.holds(rounded1, rounded2)) return entry.name;
  }
  return system_classes.back().name;
}

}  // namespace capture
