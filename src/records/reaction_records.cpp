/*
 * Renders a reaction's computation into the potential, distribution, transmission and sigma files
 * and onto an optional console, as capture::compute reports each stage through the ResultSink
 * hooks. The layouts at the top fix every record's columns; the hooks write them and fill the
 * RunRecord as they go. Each energy's rows are rendered into one string by prepare_energy and
 * copied out by prepared_energy, which reads them in the order they were built: the transmission
 * rows, then the sigma row. The distribution is held from barrier until the first energy is
 * written.
 */
#include "records/reaction_records.h"

#include <algorithm>
#include <array>
#include <string>

#include "nuclide/element_symbols.h"
#include "textio/io_failure.h"
#include "textio/record_text.h"

namespace records {
namespace {

using namespace textio::layout;

// One row per scanned point: its radius, then its potential.
constexpr textio::RecordLayout potential_row{X(1), F(9, 2), F(12, 3)};
constexpr textio::RecordLayout shallow_pocket_message{
    X(1), Text("Capture pocket is too shallow for fusion! Bcap = "), F(6, 3), Text(" MeV")};
constexpr textio::RecordLayout sigma_header{X(1), Text("   Ecm(MeV),   sigma_cap(mb) ")};
constexpr textio::RecordLayout sigma_row{X(1), F(10, 2), E(15, 4)};
constexpr textio::RecordLayout transmission_header{X(1), Text("   Ecm(MeV),   L,    T(E,L)")};
// A row of the transmission file: the energy's columns, the same in every row of one
// energy, then the partial wave's.
constexpr textio::RecordLayout energy_columns{X(1), F(10, 2)};
constexpr textio::RecordLayout wave_columns{I(6), E(15, 4)};
// Joining the two layouts makes a row's width the sum of both, so prepare_energy can render the
// energy part once and place each wave's columns right after it.
constexpr textio::RecordLayout transmission_row = energy_columns + wave_columns;
constexpr textio::RecordLayout distribution_row{X(1), F(10, 4), E(15, 4)};
// The repeated field takes Bm, RB, hw, W1 and Bcap in that order, as write_barrier_summary passes
// them.
constexpr textio::RecordLayout barrier_summary{X(1), Text("Bm, RB, hw, W1, Bcap = "), F<5>(9, 3)};
constexpr textio::RecordLayout compound_summary{X(1), Text("B0, Qvalue, hw0,  E* = "), F<4>(9, 3)};

// The reaction named by its truncated mass numbers and element symbols.
void write_reaction_record(textio::OutputChannel& channel, const capture::Reaction& reaction) {
  // The mass numbers are truncated to 16-bit integers for the record; the blank strings are part
  // of its text.
  textio::write_free_form(channel, {textio::Int16Item{textio::truncate_to_int16(reaction.A1)},
                                    nuclide::element_symbol(reaction.Z1), "    +",
                                    textio::Int16Item{textio::truncate_to_int16(reaction.A2)},
                                    nuclide::element_symbol(reaction.Z2), "                "});
}

void write_barrier_summary(textio::OutputChannel& channel, const capture::Barrier& b) {
  textio::write_fixed_fields(channel, barrier_summary, b.Bm, b.RB, b.hw, b.W1, b.Bcap);
}

}  // namespace

void write_prompt(textio::OutputChannel& console) {
  textio::write_free_form(console, {"INPUT REACTION: A1, Z1, A2, Z2"});
}

ReactionRecords::ReactionRecords(textio::OutputChannel* console, ReactionChannels& channels)
    : console_(console), channels_(channels) {}

void ReactionRecords::potential(const capture::Reaction& reaction,
                                std::span<const capture::PotentialPoint> points,
                                const capture::Barrier& barrier) {
  // The run record takes the reaction, barrier and pocket from the scan first, so a run that stops
  // at a shallow pocket still has them.
  run_record_.scan(reaction, points, barrier);
  textio::write_free_form(channels_[FileId::potential], {"     R(fm)     V(MeV) "});
  for (const capture::PotentialPoint& point : points) {
    textio::write_fixed_fields(channels_[FileId::potential], potential_row, point.r, point.V);
  }
  channels_[FileId::potential].flush();
}

void ReactionRecords::shallow_pocket(const capture::Barrier& barrier) {
  // Only the console is told of a shallow pocket; no file gets a record of it.
  run_record_.end = capture::End::ShallowPocket;
  if (console_ != nullptr)
    textio::write_fixed_fields(*console_, shallow_pocket_message, barrier.Bcap);
}

void ReactionRecords::barrier(const capture::Reaction& reaction, const capture::Barrier&,
                              std::span<const capture::DistributionPoint> distribution,
                              std::int64_t) {
  if (console_ != nullptr) write_reaction_record(*console_, reaction);
  write_reaction_record(channels_[FileId::sigma], reaction);
  textio::write_fixed_fields(channels_[FileId::sigma], sigma_header);
  textio::write_free_form(channels_[FileId::sigma], {});
  textio::write_fixed_fields(channels_[FileId::transmission], transmission_header);
  textio::write_free_form(channels_[FileId::transmission], {});
  // The distribution is copied and written only when the first energy arrives, so a run that
  // computes no energy writes no distribution records.
  distribution_.assign(distribution.begin(), distribution.end());
  // Rearming here sends the distribution out again with the next energy if barrier is called a
  // second time.
  first_energy_ = true;
  for (const capture::DistributionPoint& d : distribution) run_record_.distribution.add(d.B);
}

capture::ResultSink::EnergiesFile ReactionRecords::energies_file() const {
  const textio::OutputChannel& file = channels_[FileId::transmission];
  return {file.unit(), file.file_name()};
}

// Both steps on the calling thread: render the energy's rows, then write them at once.
void ReactionRecords::energy(const capture::EnergyPoint& point) {
  std::string prepared;
  prepare_energy(point, prepared);
  prepared_energy(point, prepared);
}

void ReactionRecords::prepare_energy(const capture::EnergyPoint& point,
                                     std::string& prepared) const {
  // Room for every record at once, each with its end.
  const std::size_t end_size = textio::record_end.size();
  // For wave_count waves the buffer holds that many transmission rows and one sigma row, each with
  // its record end, so appending them needs no further allocation.
  prepared.reserve(static_cast<std::size_t>(point.wave_count) *
                       (textio::record_width(transmission_row) + end_size) +
                   textio::record_width(sigma_row) + end_size);
  textio::RecordText text(prepared);
  // The energy's columns are rendered once and copied into each of its rows.
  constexpr std::size_t energy_width = textio::record_width(energy_columns);
  std::array<char, energy_width> energy;
  // Whether E fitted its columns is folded into every row's result, so each transmission row of
  // that energy is marked as not fitting.
  const bool energy_fits = textio::render_fields(energy.data(), energy_columns, point.E);
  for (int L = 0; L < point.wave_count; ++L) {
    text.write_rendered(textio::record_width(transmission_row), [&](char* columns) {
      std::copy(energy.begin(), energy.end(), columns);
      return textio::render_fields(columns + energy_width, wave_columns, L,
                                   point.T[static_cast<std::size_t>(L)]) &&
             energy_fits;
    });
  }
  // The sigma row goes last; prepared_energy reads the transmission rows before it.
  textio::write_fixed_fields(text, sigma_row, point.E, point.sigma);
}

void ReactionRecords::prepared_energy(const capture::EnergyPoint& point,
                                      const std::string& prepared) {
  // The distribution records go out just ahead of the first energy's, and the file is flushed
  // because nothing more is written to it.
  if (first_energy_) {
    for (const capture::DistributionPoint& d : distribution_) {
      textio::write_fixed_fields(channels_[FileId::distribution], distribution_row, d.B, d.D);
    }
    channels_[FileId::distribution].flush();
    first_energy_ = false;
  }
  run_record_.energies.add(point.E);
  // Rows are read back in rendering order: wave_count transmission rows, then the single sigma
  // row.
  textio::RecordTextReader records(prepared);
  records.write_to(channels_[FileId::transmission], textio::record_width(transmission_row),
                   static_cast<std::size_t>(point.wave_count));
  records.write_to(channels_[FileId::sigma], textio::record_width(sigma_row), 1);
}

void ReactionRecords::finished(const capture::Barrier& b) {
  run_record_.barrier = b;
  // The transmission file gets nothing after the last energy, so it is flushed first; the compound
  // summary appears only on the console.
  channels_[FileId::transmission].flush();
  if (console_ != nullptr) textio::write_free_form(*console_, {});
  textio::write_free_form(channels_[FileId::sigma], {});
  if (console_ != nullptr) write_barrier_summary(*console_, b);
  write_barrier_summary(channels_[FileId::sigma], b);
  if (console_ != nullptr) {
    textio::write_fixed_fields(*console_, compound_summary, b.B0, b.Qvalue, b.hw0, b.Estar);
  }
  channels_[FileId::sigma].flush();
}

void ReactionRecords::warning(const capture::Warning& warning) {
  // Full warnings are kept for the caller's report; the run record keeps only their codes.
  warnings_.push_back(warning);
  run_record_.warnings.push_back(warning.code);
}

}  // namespace records
