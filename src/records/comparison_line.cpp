#include "records/comparison_line.h"

#include <cmath>
#include <cstdio>

namespace records {
namespace {

std::string number(const char* format, double value) {
  if (std::isnan(value)) return "nan";
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

std::string field(const char* key, const std::string& value) {
  return std::string(" ") + key + "=" + value;
}

}  // namespace

std::string comparison_line(const capture::Measurement& measurement,
                            const capture::Comparison& comparison) {
  std::string name = measurement.name;
  for (char& c : name) {
    if (c == ' ' || c == '\t') c = '_';
  }
  std::string line = "reaction=" + name;
  line += field("Bm", number("%.3f", comparison.Bm));
  line += field("points", std::to_string(comparison.points.size()));
  line += field("used", std::to_string(comparison.used));
  line += field("left_out", std::to_string(comparison.left_out));
  for (const auto& [side, statistics] :
       {std::pair{"below", comparison.below}, std::pair{"above", comparison.above}}) {
    const std::string prefix(side);
    line += field((prefix + "_count").c_str(), std::to_string(statistics.count));
    line += field((prefix + "_mean").c_str(), number("%.4f", statistics.mean));
    line += field((prefix + "_rms").c_str(), number("%.4f", statistics.rms));
  }
  line += field("shift", number("%.2f", comparison.shift.value_or(std::nan(""))));
  line += field("chi2", number("%.4g", comparison.chi2));
  line += field("chi2_count", std::to_string(comparison.chi2_count));
  return line;
}

}  // namespace records
