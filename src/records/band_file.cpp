/*
 * SigmaKeeper sits between the computation and another ResultSink. It forwards every callback
 * unchanged while keeping the reaction, the final barrier and each energy's E and sigma. Once
 * finished has run, band builds the calibrated band from those vectors with the barrier's Bm and
 * W1. write_band_file then writes a title line, the sigma_cap columns with low and high added, and
 * one row per energy of the band.
 */
#include "records/band_file.h"

#include <cmath>
#include <string>

#include "capture/notation.h"
#include "records/run_files.h"
#include "records/sigma_layout.h"
#include "textio/output_channel.h"

namespace records {
namespace {

using namespace textio::layout;

// The columns of sigma_cap.DAT, followed by the band's edges.
constexpr textio::RecordLayout band_header =
    sigma_column_names + textio::RecordLayout{Text(",    low(mb),       high(mb)")};
// Each row repeats a sigma_cap.DAT row and then gives the band's low and high edges.
constexpr textio::RecordLayout band_row = sigma_row + textio::RecordLayout{E(15, 4), E(15, 4)};

}  // namespace

void SigmaKeeper::potential(const capture::Reaction& reaction,
                            std::span<const capture::PotentialPoint> points,
                            const capture::Barrier& barrier) {
  // The reaction is kept for capture::band and for the title of the band file.
  reaction_ = reaction;
  inner_.potential(reaction, points, barrier);
}

void SigmaKeeper::shallow_pocket(const capture::Barrier& barrier) {
  inner_.shallow_pocket(barrier);
}

void SigmaKeeper::barrier(const capture::Reaction& reaction, const capture::Barrier& barrier,
                          std::span<const capture::DistributionPoint> distribution,
                          std::int64_t energy_count) {
  inner_.barrier(reaction, barrier, distribution, energy_count);
}

void SigmaKeeper::energy(const capture::EnergyPoint& point) {
  Ecm_.push_back(point.E);
  sigma_.push_back(point.sigma);
  inner_.energy(point);
}

void SigmaKeeper::finished(const capture::Barrier& barrier) {
  barrier_ = barrier;
  // band returns nothing until this has run, so a run ending after shallow_pocket yields no band.
  complete_ = true;
  inner_.finished(barrier);
}

void SigmaKeeper::prepare_energy(const capture::EnergyPoint& point, std::string& prepared) const {
  inner_.prepare_energy(point, prepared);
}

void SigmaKeeper::prepared_energy(const capture::EnergyPoint& point, const std::string& prepared) {
  // Both ways of delivering an energy append to the kept vectors, so Ecm_ and sigma_ fill
  // whichever way the sink is used.
  Ecm_.push_back(point.E);
  sigma_.push_back(point.sigma);
  inner_.prepared_energy(point, prepared);
}

void SigmaKeeper::warning(const capture::Warning& warning) { inner_.warning(warning); }

capture::ResultSink::EnergiesFile SigmaKeeper::energies_file() const {
  return inner_.energies_file();
}

std::optional<capture::Band> SigmaKeeper::band(double level) const {
  if (!complete_) return std::nullopt;
  return capture::band(reaction_, Ecm_, sigma_, barrier_.Bm, barrier_.W1, level);
}

void write_band_file(const std::string& path, const SigmaKeeper& kept, double level,
                     const std::optional<capture::Band>& band, int diagnostic_fd) {
  textio::OutputChannel channel = open_replacing(band_unit, path, diagnostic_fd);
  const capture::Reaction& reaction = kept.reaction();
  // For example, a level of 0.68 gives lround(68.0), which titles the file with "68 % band".
  channel.write_record(" " + capture::nucleus_name(reaction.A1, reaction.Z1) + "+" +
                       capture::nucleus_name(reaction.A2, reaction.Z2) + ": the " +
                       std::to_string(std::lround(100 * level)) +
                       " % band of sigma_cap (docs/uncertainty.md)");
  textio::write_fixed_fields(channel, band_header);
  if (band) {
    // Row i pairs the i-th kept energy and cross section with the i-th band edges, so the band
    // must not hold more points than were kept.
    for (std::size_t i = 0; i < band->low.size(); ++i) {
      textio::write_fixed_fields(channel, band_row, kept.Ecm()[i], kept.sigma()[i], band->low[i],
                                 band->high[i]);
    }
  }
  channel.close();
}

}  // namespace records
