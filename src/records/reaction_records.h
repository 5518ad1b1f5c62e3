#pragma once
// The records of a reaction: every layout of the four files and the console, written in
// the order a console run writes them.

#include <vector>

#include "capture/compute.h"
#include "records/run_files.h"
#include "records/run_record.h"
#include "textio/output_channel.h"

namespace records {

// The record that asks for the reaction.
void write_prompt(textio::OutputChannel& console);

// Writes each stage of a computation as it comes (the files by their FileId): the
// potential after the radial scan; the shallow-pocket message; the reaction record on the
// console and in the sigma file, the headers of the sigma and transmission files; the
// distribution just before the records of the first energy, the transmission and sigma
// records per energy; and the closing report. Without a console, the console records are
// left out. An energy grid too large to compute ends the run after the headers with
// diagnostic 65, which names the transmission file (energies_file). Warnings are no
// records: they are kept for the caller to report once the run is over.
// Each file is handed to the operating system as soon as its last record is written (the
// potential after the scan, the distribution after its records, the transmission after
// the last energy, the sigma file after the report), so that a later failure of another
// file, such as a full disk, loses nothing of a complete one. What the run record holds
// is gathered on the way, for the caller that writes one.
class ReactionRecords : public capture::ResultSink {
 public:
  ReactionRecords(textio::OutputChannel* console, ReactionChannels& channels);

  void potential(const capture::Reaction& reaction, std::span<const capture::PotentialPoint> points,
                 const capture::Barrier& barrier) override;
  void shallow_pocket(const capture::Barrier& barrier) override;
  void barrier(const capture::Reaction& reaction, const capture::Barrier& barrier,
               std::span<const capture::DistributionPoint> distribution,
               std::int64_t energy_count) override;
  void energy(const capture::EnergyPoint& point) override;
  void finished(const capture::Barrier& barrier) override;
  // The records of an energy are rendered on the thread that computed it, and written
  // in order, each followed by its diagnostic 63 where a field did not fit.
  void prepare_energy(const capture::EnergyPoint& point, std::string& prepared) const override;
  void prepared_energy(const capture::EnergyPoint& point, const std::string& prepared) override;
  void warning(const capture::Warning& warning) override;
  // The transmission file (core/output_files.h), which an energy grid too large names.
  EnergiesFile energies_file() const override;

  const std::vector<capture::Warning>& warnings() const { return warnings_; }
  const RunRecord& run_record() const { return run_record_; }

 private:
  textio::OutputChannel* console_;
  ReactionChannels& channels_;
  std::vector<capture::DistributionPoint> distribution_;  // written with the first energy
  bool first_energy_ = true;
  std::vector<capture::Warning> warnings_;
  RunRecord run_record_;
};

}  // namespace records
