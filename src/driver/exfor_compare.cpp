/*
 * Splits a --compare argument into an EXFOR entry file and an optional subentry, reads the
 * measurements to compare from it, and builds the error reported when it yields none.
 */
#include "driver/exfor_compare.h"

#include "capture/exfor.h"
#include "textio/diagnostic.h"

namespace driver {

std::optional<ExforFile> exfor_file(const std::string& argument) {
  constexpr std::string_view suffix = ".x4";
  if (argument.ends_with(suffix)) return ExforFile{argument, std::nullopt};
  // A name ending in ".x4" is the whole entry even if it holds a colon; otherwise the last colon
  // splits it, so "D1041.x4:D1041005" names subentry "D1041005" of "D1041.x4", while "a.dat:1"
  // names no entry.
  const std::size_t colon = argument.rfind(':');
  if (colon == std::string::npos || !argument.substr(0, colon).ends_with(suffix)) {
    return std::nullopt;
  }
  return ExforFile{argument.substr(0, colon), argument.substr(colon + 1)};
}

ExforMeasurements exfor_measurements(const ExforFile& file) {
  if (file.subentry) return {{capture::read_exfor_measurement(file.path, *file.subentry)}, {}};
  capture::ExforEntry entry = capture::read_exfor(file.path);
  ExforMeasurements taken;
  for (capture::ExforSubentry& subentry : entry.usable) {
    taken.measurements.push_back(std::move(subentry.measurement));
  }
  taken.warnings = std::move(entry.warnings);
  return taken;
}

capture::Error no_usable_subentry(const ExforFile& file) {
  return capture::Error(
      static_cast<int>(textio::Diagnostic::InputConversion),
      textio::diagnostic_line(textio::Diagnostic::InputConversion, true,
                              "file " + file.path + ": no usable heavy-ion cross section"));
}

}  // namespace driver
