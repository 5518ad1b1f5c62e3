/*
 * Builds the rows of a run summary table, keeping values in step with the column names:
 * summary_column_names fixes the order, and summary_row fills that same order, leaving a cell
 * empty (std::monostate) where the run's end reached no value. The Result overload replays the
 * result into a SummarySink, which records the reaction, barrier, energy count and warnings while
 * passing every call on to its next sink when there is one. failed_summary_row fills only the
 * name, the end and the reaction, and pads the rest to the full width.
 */
#include "capture/summary_row.h"

#include <algorithm>
#include <cstddef>

#include "capture/band.h"
#include "capture/energies.h"

namespace capture {
namespace {

// Each energy's column, followed with a band by the columns of the band's edges.
void add_at_names(std::vector<std::string>& names, const SummaryColumns& columns) {
  // Without chosen energies there are no such columns at all.
  if (!columns.at) return;
  for (const double E : columns.at->values) {
    const std::string column = sigma_column_name(columns.at->frame, E);
    names.push_back(column);
    if (columns.band) {
      names.push_back(column + std::string(band_low_suffix));
      names.push_back(column + std::string(band_high_suffix));
    }
  }
}

// Must agree with add_at_names: four energies with a band give 4 * 3 = 12 columns, without a band
// 4.
std::size_t at_column_count(const SummaryColumns& columns) {
  return columns.at ? columns.at->values.size() * (columns.band ? 3 : 1) : 0;
}

void add_empty(std::vector<SummaryValue>& values, std::size_t count) {
  values.insert(values.end(), count, std::monostate{});
}

void add_reaction(std::vector<SummaryValue>& values, const std::optional<Reaction>& reaction) {
  // No reaction leaves the four cells A1, Z1, A2 and Z2 empty.
  if (!reaction) return add_empty(values, 4);
  for (const double number : {reaction->A1, reaction->Z1, reaction->A2, reaction->Z2}) {
    values.emplace_back(GivenNumber{number});
  }
}

// The values of the columns of `columns` of a complete computation: each cross section,
// followed with a band by the band's low and high edges. The warnings of the cross
// sections at those energies, then the band's, join `warnings`.
void add_at_values(std::vector<SummaryValue>& values, const SummaryFindings& found,
                   const SummaryColumns& columns, std::vector<Warning>& warnings) {
  // Each chosen energy is converted in its frame to the centre-of-mass energy, using the reaction
  // and barrier, before any cross section is computed.
  std::vector<double> Ecm;
  for (const double E : columns.at->values) {
    Ecm.push_back(centre_of_mass_energy(columns.at->frame, E, found.reaction, found.barrier));
  }
  const std::vector<EnergyPoint> points = cross_sections_at(found.barrier, Ecm);
  std::vector<double> sigma;
  for (const EnergyPoint& point : points) sigma.push_back(point.sigma);
  // The chosen-energy warnings go in before the band's, as the comment above promises.
  const std::vector<Warning> at_warnings = chosen_energy_warnings(points);
  warnings.insert(warnings.end(), at_warnings.begin(), at_warnings.end());
  if (!columns.band) {
    values.insert(values.end(), sigma.begin(), sigma.end());
    return;
  }
  // The band's low and high are indexed like sigma, one entry per chosen energy.
  const Band band =
      capture::band(found.reaction, Ecm, sigma, found.barrier.Bm, found.barrier.W1, *columns.band);
  warnings.insert(warnings.end(), band.warnings.begin(), band.warnings.end());
  // Interleaved as the names are: two energies give sigma0, low0, high0, sigma1, low1, high1.
  for (std::size_t i = 0; i < sigma.size(); ++i) {
    values.insert(values.end(), {sigma[i], band.low[i], band.high[i]});
  }
}

// The warnings' codes, each once, in the order they first came, joined by ';'.
SummaryValue codes_of(const std::vector<Warning>& warnings) {
  std::string codes;
  for (std::size_t i = 0; i < warnings.size(); ++i) {
    const std::string& code = warnings[i].code;
    // Only warnings before index i are searched, so a repeated code is skipped: codes a, b, a give
    // "a;b".
    const auto earlier = warnings.begin() + static_cast<std::ptrdiff_t>(i);
    if (std::find_if(warnings.begin(), earlier, [&](const Warning& w) { return w.code == code; }) !=
        earlier) {
      continue;
    }
    if (!codes.empty()) codes += ';';
    codes += code;
  }
  // No warnings leave the cell empty rather than holding an empty string.
  if (codes.empty()) return std::monostate{};
  return codes;
}

}  // namespace

std::vector<std::string> summary_column_names(const SummaryColumns& columns) {
  // summary_row writes its values in exactly this order, so both must change together.
  std::vector<std::string> names{"reaction", "end", "A1", "Z1", "A2", "Z2"};
  for (const BarrierField& field : barrier_fields) names.emplace_back(field.name);
  names.emplace_back("energies");
  add_at_names(names, columns);
  names.emplace_back("warnings");
  return names;
}

SummaryRow summary_row(std::string_view name, End end, const SummaryFindings& found,
                       const SummaryColumns& columns) {
  SummaryRow row;
  // A copy, so that the warnings added by add_at_values stay in the row and leave `found` as it
  // was.
  row.warnings = found.warnings;
  std::vector<SummaryValue>& values = row.values;
  values.emplace_back(std::string(name));
  values.emplace_back(std::string(end_name(end)));
  add_reaction(values, found.reaction);
  const bool complete = end == End::Complete;
  for (const BarrierField& field : barrier_fields) {
    // A run that did not complete has only the fields the radial scan yields.
    if (complete || field.from_scan) {
      values.emplace_back(found.barrier.*field.value);
    } else {
      add_empty(values, 1);
    }
  }
  if (complete) {
    values.emplace_back(found.energy_count);
  } else {
    add_empty(values, 1);
  }
  // An incomplete run or no chosen energies gives empty cells, at_column_count of them, so the
  // width still matches the names.
  if (complete && columns.at) {
    add_at_values(values, found, columns, row.warnings);
  } else {
    add_empty(values, at_column_count(columns));
  }
  values.push_back(codes_of(row.warnings));
  return row;
}

SummaryRow summary_row(std::string_view name, const Result& result, const SummaryColumns& columns) {
  SummarySink sink;
  // The findings are read only after replay has driven every call through the sink.
  replay(result, sink);
  return summary_row(name, result.end, sink.findings(), columns);
}

SummaryRow failed_summary_row(std::string_view name, const std::optional<Reaction>& reaction,
                              int diagnostic, const SummaryColumns& columns) {
  SummaryRow row;
  row.values.emplace_back(std::string(name));
  row.values.emplace_back(failed_end_name(diagnostic));
  add_reaction(row.values, reaction);
  // Every other field is empty.
  row.values.resize(summary_column_names(columns).size());
  return row;
}

void SummarySink::potential(const Reaction& reaction, std::span<const PotentialPoint> points,
                            const Barrier& barrier) {
  // The scan's barrier is kept here and replaced by the one barrier() reports when the run gets
  // that far.
  findings_.reaction = reaction;
  findings_.barrier = barrier;
  if (next_) next_->potential(reaction, points, barrier);
}

void SummarySink::shallow_pocket(const Barrier& barrier) {
  // Only passed on: the summary needs nothing from a shallow pocket.
  if (next_) next_->shallow_pocket(barrier);
}

void SummarySink::barrier(const Reaction& reaction, const Barrier& barrier,
                          std::span<const DistributionPoint> distribution,
                          std::int64_t energy_count) {
  findings_.barrier = barrier;
  findings_.energy_count = energy_count;
  if (next_) next_->barrier(reaction, barrier, distribution, energy_count);
}

void SummarySink::energy(const EnergyPoint& point) {
  if (next_) next_->energy(point);
}

void SummarySink::finished(const Barrier& barrier) {
  if (next_) next_->finished(barrier);
}

void SummarySink::prepare_energy(const EnergyPoint& point, std::string& prepared) const {
  if (next_) next_->prepare_energy(point, prepared);
}

void SummarySink::prepared_energy(const EnergyPoint& point, const std::string& prepared) {
  if (next_) next_->prepared_energy(point, prepared);
}

void SummarySink::warning(const Warning& warning) {
  // Kept in arrival order, which codes_of later reduces to each code once.
  findings_.warnings.push_back(warning);
  if (next_) next_->warning(warning);
}

ResultSink::EnergiesFile SummarySink::energies_file() const {
  // Without a next sink the default EnergiesFile is given.
  return next_ ? next_->energies_file() : EnergiesFile{};
}

}  // namespace capture
