/*
 * Formats one comparison as a single line of key=value fields, naming the measurement as the
 * reaction and then each statistic in the order of capture::comparison_statistics.
 */
#include "records/comparison_line.h"

#include <cmath>
#include <cstdio>

namespace records {
namespace {

std::string text_of(const capture::ComparisonStatistic& statistic, double value) {
  if (statistic.kind == capture::ComparisonStatistic::Kind::Count) {
    // Counts are printed as integers truncated toward zero, without the statistic's format.
    return std::to_string(static_cast<long long>(value));
  }
  if (std::isnan(value)) return "nan";
  char text[64];
  std::snprintf(text, sizeof text, statistic.line_format, value);
  return text;
}

}  // namespace

std::string comparison_line(const capture::Measurement& measurement,
                            const capture::Comparison& comparison) {
  std::string name = measurement.name;
  for (char& c : name) {
    // Tabs and blanks become '_', which keeps the name a single field.
    if (c == ' ' || c == '\t') c = '_';
  }
  std::string line = "reaction=" + name;
  for (const capture::ComparisonStatistic& statistic : capture::comparison_statistics) {
    line += ' ';
    line += statistic.name;
    line += '=';
    line += text_of(statistic, statistic.value(comparison));
  }
  return line;
}

}  // namespace records
