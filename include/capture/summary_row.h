#pragma once
// A reaction's row in a table of many: the columns of a batch's summary.csv after its
// line number, and of a Python scan's table. Their names, their order and their values
// are made here alone; a file renders the values as text, Python as its own values.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "capture/compute.h"
#include "capture/energies.h"
#include "capture/reaction.h"
#include "capture/result.h"
#include "capture/warning.h"

namespace capture {

// The columns a row holds besides those every row holds: the cross section at each
// energy of `at` (named by sigma_column_name), with a `band` level (one of band_levels)
// each followed by the low and high edges of the band of that level (its name with
// band_low_suffix, band_high_suffix).
struct SummaryColumns {
  std::optional<EnergySpec> at = std::nullopt;
  std::optional<double> band = std::nullopt;
};

// A mass or proton number as the reaction was given it. Its text is that of any number;
// Python holds a whole one as an int, as its Nucleus does.
struct GivenNumber {
  double value;
  friend bool operator==(const GivenNumber&, const GivenNumber&) = default;
};

// A field of a row: empty (the computation did not get that far, or there is nothing to
// name), a number, a count, a mass or proton number, or a text.
using SummaryValue = std::variant<std::monostate, double, std::int64_t, GivenNumber, std::string>;

// The names of the columns, in their order: reaction, end, A1, Z1, A2, Z2, the names of
// barrier_fields, energies, the columns of `columns`, warnings. A new column takes its
// place before the columns of `columns`, which come last but for the warnings, with its
// value at the same place in summary_row (and in SummaryFindings whatever it needs).
std::vector<std::string> summary_column_names(const SummaryColumns& columns = {});

// A row: the value of each column of summary_column_names, and the warnings it names,
// the computation's, then those of the band of its columns, for whoever reports them.
struct SummaryRow {
  std::vector<SummaryValue> values;
  std::vector<Warning> warnings;
};

// What a computation found that its row shows.
struct SummaryFindings {
  Reaction reaction;
  Barrier barrier;  // the radial scan's numbers; all of them once the computation is complete
  std::int64_t energy_count = 0;  // complete
  std::vector<Warning> warnings;
};

// Gathers the findings of a computation as it hands its stages over, and hands each
// stage on unchanged to `next`, when there is one, which names the energies' file too.
class SummarySink final : public ResultSink {
 public:
  explicit SummarySink(ResultSink* next = nullptr) : next_(next) {}

  void potential(const Reaction& reaction, std::span<const PotentialPoint> points,
                 const Barrier& barrier) override;
  void shallow_pocket(const Barrier& barrier) override;
  void barrier(const Reaction& reaction, const Barrier& barrier,
               std::span<const DistributionPoint> distribution, std::int64_t energy_count) override;
  void energy(const EnergyPoint& point) override;
  void finished(const Barrier& barrier) override;
  void prepare_energy(const EnergyPoint& point, std::string& prepared) const override;
  void prepared_energy(const EnergyPoint& point, const std::string& prepared) override;
  void warning(const Warning& warning) override;
  EnergiesFile energies_file() const override;

  const SummaryFindings& findings() const { return findings_; }

 private:
  ResultSink* next_;
  SummaryFindings findings_;
};

// The row of the reaction named `name` whose computation ended with `end` having found
// `found`: its name, the end's name (end_name), the reaction, what the computation found
// (a shallow pocket only the numbers the radial scan finds, the others empty), the
// number of energies and the cross sections at the energies of `columns` of a complete
// one, and the codes of the warnings, each once, in the order they first came, joined by
// ';' (empty when there are none).
SummaryRow summary_row(std::string_view name, End end, const SummaryFindings& found,
                       const SummaryColumns& columns);

// The same for a Result: the row its computation gave.
SummaryRow summary_row(std::string_view name, const Result& result, const SummaryColumns& columns);

// The row of a reaction whose computation diagnostic `diagnostic` ended (failed_end_name),
// named `name`: the reaction's numbers, empty without one (a batch's line that holds no
// reaction), and every other field empty.
SummaryRow failed_summary_row(std::string_view name, const std::optional<Reaction>& reaction,
                              int diagnostic, const SummaryColumns& columns);

}  // namespace capture
