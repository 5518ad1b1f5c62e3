#pragma once
// The band file (band_file_name): the calibrated band of a console run given --band
// LEVEL, beside its four files, which it leaves as they are. Every console run, given
// --band or not, removes an earlier one before it computes, so that a band stands only
// beside the files of its own run, and a run that fails after that leaves none.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "capture/band.h"
#include "capture/compute.h"
#include "textio/registry.h"

namespace records {

inline constexpr std::string_view band_file_name = "sigma_band.DAT";
inline constexpr int band_unit = textio::unit::band;

// Hands every stage of a computation on to `inner` as it comes, keeping the reaction, the
// barrier and each energy's cross section for the band.
class SigmaKeeper : public capture::ResultSink {
 public:
  explicit SigmaKeeper(capture::ResultSink& inner) : inner_(inner) {}

  void potential(const capture::Reaction& reaction, std::span<const capture::PotentialPoint> points,
                 const capture::Barrier& barrier) override;
  void shallow_pocket(const capture::Barrier& barrier) override;
  void barrier(const capture::Reaction& reaction, const capture::Barrier& barrier,
               std::span<const capture::DistributionPoint> distribution,
               std::int64_t energy_count) override;
  void energy(const capture::EnergyPoint& point) override;
  void finished(const capture::Barrier& barrier) override;
  void prepare_energy(const capture::EnergyPoint& point, std::string& prepared) const override;
  void prepared_energy(const capture::EnergyPoint& point, const std::string& prepared) override;
  void warning(const capture::Warning& warning) override;
  EnergiesFile energies_file() const override;

  // The band of `level` around the kept cross sections; none after a shallow pocket.
  std::optional<capture::Band> band(double level) const;
  const capture::Reaction& reaction() const { return reaction_; }
  const std::vector<double>& Ecm() const { return Ecm_; }
  const std::vector<double>& sigma() const { return sigma_; }

 private:
  capture::ResultSink& inner_;
  capture::Reaction reaction_;
  capture::Barrier barrier_;
  bool complete_ = false;
  std::vector<double> Ecm_;
  std::vector<double> sigma_;
};

// Writes the band file `path` for `kept` and its band of `level` (none: the header alone,
// after a shallow pocket), under a temporary name renamed into place when it is complete;
// diagnostics name `path` on band_unit.
void write_band_file(const std::string& path, const SigmaKeeper& kept, double level,
                     const std::optional<capture::Band>& band, int diagnostic_fd);

}  // namespace records
