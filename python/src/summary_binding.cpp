// Many reactions at once, summarised as batch mode's "summary.csv": the rows of
// compute_many.

#include <pybind11/stl.h>

#include <array>
#include <span>
#include <string>
#include <vector>

#include "batch/reaction_name.h"
#include "batch/summary_table.h"
#include "bindings.h"
#include "capture/compute.h"
#include "capture/error.h"
#include "parallel/in_order.h"

namespace py = pybind11;

namespace capture_python {
namespace {

// Keeps what a summary row shows; the records themselves are not needed.
class SummarySink : public capture::ResultSink {
 public:
  void potential(const capture::Reaction&, std::span<const capture::PotentialPoint>,
                 const capture::Barrier& barrier) override {
    outcome.barrier = barrier;
  }
  void shallow_pocket(const capture::Barrier& barrier) override { outcome.barrier = barrier; }
  void barrier(const capture::Reaction&, const capture::Barrier& barrier,
               std::span<const capture::DistributionPoint>, std::int64_t energy_count) override {
    outcome.barrier = barrier;
    outcome.energy_count = energy_count;
  }
  void energy(const capture::EnergyPoint&) override {}
  void finished(const capture::Barrier&) override {}
  void warning(const capture::Warning& warning) override { outcome.warnings.push_back(warning); }

  batch::ReactionOutcome outcome;
};

// As a batch computes a reaction: the energies on the reaction's own thread alone.
constexpr unsigned energy_threads = 1;
constexpr std::int64_t reactions_in_flight_per_thread = 4;

batch::ReactionOutcome outcome_of(const capture::Reaction& reaction,
                                  const capture::NuclideTable& table) {
  SummarySink sink;
  try {
    const capture::End end = capture::compute(reaction, table, sink, {energy_threads});
    sink.outcome.ending =
        end == capture::End::Complete ? batch::Ending::Complete : batch::Ending::ShallowPocket;
    return sink.outcome;
  } catch (const capture::Error& failure) {
    batch::ReactionOutcome outcome;
    outcome.ending = batch::Ending::Error;
    outcome.diagnostic = failure.number();
    return outcome;
  }
}

// The header and one row per reaction, each line ended by '\n'; the rows are numbered
// from 1 and named as a batch names its reaction directories.
std::string summary_csv(const std::vector<std::array<double, 4>>& reactions,
                        const capture::NuclideTable& table, unsigned jobs) {
  py::gil_scoped_release released;
  std::vector<batch::ReactionLine> lines(reactions.size());
  std::vector<std::string> names;
  for (std::size_t i = 0; i < reactions.size(); ++i) {
    const auto& [A1, Z1, A2, Z2] = reactions[i];
    lines[i].number = static_cast<int>(i + 1);
    lines[i].reaction = capture::Reaction{A1, Z1, A2, Z2};
    names.push_back(batch::reaction_name(*lines[i].reaction));
  }
  names = batch::distinct_names(names);

  std::string csv = batch::summary_header() + '\n';
  const unsigned threads = jobs > 0 ? jobs : parallel::default_thread_count();
  parallel::run_in_order(
      static_cast<std::int64_t>(lines.size()), threads, threads * reactions_in_flight_per_thread,
      [&](std::int64_t i) {
        return outcome_of(*lines[static_cast<std::size_t>(i)].reaction, table);
      },
      [&](std::int64_t i, const batch::ReactionOutcome& outcome) {
        const auto k = static_cast<std::size_t>(i);
        csv += batch::summary_row(lines[k], names[k], outcome) + '\n';
      });
  return csv;
}

}  // namespace

void bind_summary(py::module_& module) {
  module.def("summary_csv", &summary_csv, py::arg("reactions"), py::arg("table"), py::arg("jobs"),
             "Computes each (A1, Z1, A2, Z2) on `jobs` threads (0: one per core) and returns "
             "the text of batch mode's summary.csv for them.");
}

}  // namespace capture_python
