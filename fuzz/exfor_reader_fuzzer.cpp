// Fuzz target: the X4 reader on arbitrary bytes. Every input either reads or fails with
// capture::Error 64 whose message names the file, as does the warning of every subentry
// left out; whatever reads is a measurement the
// comparison can take: finite energies, positive finite cross sections, uncertainties
// finite and not below 0 or NaN, energies in order, at least three points, and a reaction
// of whole positive mass numbers and charges.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "capture/error.h"
#include "capture/exfor.h"
#include "scratch_files.h"

namespace {

using fuzzing::require;

void check(const capture::ExforSubentry& subentry) {
  const capture::Measurement& m = subentry.measurement;
  require(m.points.size() >= 3, "a subentry of fewer than three points");
  require(m.reaction.A1 >= 6 && m.reaction.Z1 >= 3 && m.reaction.A2 >= 6,
          "a reaction outside the reader's rules");
  double previous = -INFINITY;
  for (const capture::MeasuredPoint& point : m.points) {
    require(std::isfinite(point.E) && point.E >= previous, "an energy not finite or out of order");
    require(std::isfinite(point.sigma) && point.sigma > 0.0, "a cross section not positive");
    require(std::isnan(point.dsigma) || (std::isfinite(point.dsigma) && point.dsigma >= 0.0),
            "an uncertainty below 0 or infinite");
    previous = point.E;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const capture::ExforEntry entry = capture::parse_exfor(text, "fuzz.x4");
    for (const capture::ExforSubentry& subentry : entry.usable) check(subentry);
    for (const capture::Warning& warning : entry.warnings) {
      require(warning.message.starts_with("file fuzz.x4, "), "a subentry left out unnamed");
    }
  } catch (const capture::Error& failure) {
    require(failure.number() == 64, "a failure other than 64");
    require(std::string_view(failure.what()).find("file fuzz.x4") != std::string_view::npos,
            "a refusal that does not name the file");
  }
  return 0;
}
