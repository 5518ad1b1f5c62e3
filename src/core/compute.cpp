#include "capture/compute.h"

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "capture/error.h"
#include "core/run_warnings.h"
#include "core/table_data.h"
#include "cross_section/barrier_distribution.h"
#include "cross_section/energy_grid.h"
#include "cross_section/transmission.h"
#include "nuclide/partner_lookup.h"
#include "parallel/in_order.h"
#include "potential/barrier_parameters.h"
#include "potential/radial_scan.h"
#include "textio/diagnostic.h"
#include "textio/io_failure.h"

namespace capture {
namespace {

// Energies computed ahead of the one handed over, at most.
constexpr std::int64_t energies_in_flight = 64;
// With the default thread count, helper threads start only once the energies computed so
// far say that the rest would take this long on one thread: a thread's start and the
// memory it touches cost a few tenths of a millisecond, more than they save on a short
// run.
constexpr std::chrono::nanoseconds rest_worth_helpers = std::chrono::milliseconds(5);

// An energy as the computing thread leaves it: the point, and what the sink prepared.
struct ComputedEnergy {
  EnergyPoint point;
  std::string prepared;
};

// The partner lookups of a reaction, in the order of a console run: first partner,
// second partner, compound nucleus, each from the record the one before left behind.
nuclide::PartnerData look_up_partners(const detail::TableData& table,
                                      const Reaction& reaction,
                                      detail::RunWarnings& warnings) {
  nuclide::NuclideRecord holder = table.loaded_holder();
  const auto first = table.find(reaction.A1, reaction.Z1, holder);
  const auto second = table.find(reaction.A2, reaction.Z2, holder);
  const auto compound = table.find(reaction.A1 + reaction.A2, reaction.Z1 + reaction.Z2, holder);
  warnings.lookups({first.has_value(), second.has_value(), compound.has_value()}, table.name());
  const auto extension = [&](const std::optional<nuclide::NuclideRecord>& found) {
    return found && table.liquid_drop_extension(found->A, found->Z);
  };
  warnings.liquid_drop_masses({extension(first), extension(second), extension(compound)},
                              table.name());
  return nuclide::partner_data(first, second, compound);
}

void give_warnings(const detail::RunWarnings& warnings, End end, const Barrier& barrier,
                   ResultSink& sink) {
  for (const Warning& warning : warnings.warnings(end, barrier)) sink.warning(warning);
}

cross_section::CaptureCalculation capture_calculation(const Barrier& barrier) {
  return {barrier, cross_section::make_barrier_distribution(barrier.Bm, barrier.W1)};
}

// The centre-of-mass energies of a computation: the default grid, or those of a
// energy list, converted once the barrier gives the Q value.
class Energies {
 public:
  Energies(const Barrier& barrier, const Reaction& reaction,
           const std::optional<EnergySpec>& spec)
      : grid_(cross_section::make_energy_grid(barrier.Bm, barrier.W1)) {
    if (!spec) return;
    chosen_ = true;
    list_.reserve(spec->values.size());
    for (const double E : spec->values) {
      list_.push_back(centre_of_mass_energy(spec->frame, E, reaction, barrier));
    }
  }

  std::int64_t count() const {
    return chosen_ ? static_cast<std::int64_t>(list_.size()) : grid_.count;
  }
  // The k-th energy; the first of an empty list is 0, as an empty grid's is its start.
  double at(std::int64_t k) const {
    if (!chosen_) return cross_section::grid_energy(grid_, k);
    return list_.empty() ? 0.0 : list_[static_cast<std::size_t>(k)];
  }

 private:
  cross_section::EnergyGrid grid_;
  bool chosen_ = false;
  std::vector<double> list_;
};

class CollectingSink : public ResultSink {
 public:
  explicit CollectingSink(Result& result) : result_(result) {}
  void potential(const Reaction& reaction, std::span<const PotentialPoint> points,
                 const Barrier& barrier) override {
    result_.reaction = reaction;
    result_.potential.assign(points.begin(), points.end());
    result_.barrier = barrier;
  }
  void shallow_pocket(const Barrier& barrier) override {
    result_.end = End::ShallowPocket;
    result_.barrier = barrier;
  }
  void barrier(const Reaction&, const Barrier& barrier,
               std::span<const DistributionPoint> distribution,
               std::int64_t energy_count) override {
    result_.barrier = barrier;
    result_.distribution.assign(distribution.begin(), distribution.end());
    if (energy_count <= max_energy_count) {
      result_.energies.reserve(static_cast<std::size_t>(energy_count));
    }
  }
  void energy(const EnergyPoint& point) override { result_.energies.push_back(point); }
  void finished(const Barrier&) override { result_.end = End::Complete; }
  void warning(const Warning& warning) override { result_.warnings.push_back(warning); }

 private:
  Result& result_;
};

// The one place diagnostic 65 is raised.
[[noreturn]] void energy_grid_too_large(const ResultSink::EnergiesFile& file,
                                        std::int64_t energy_count) {
  constexpr textio::Diagnostic too_large = textio::Diagnostic::EnergyGridTooLarge;
  if (!file.path.empty()) throw textio::IoFailure(too_large, file.unit, file.path);
  throw Error(textio::exit_status(too_large),
              textio::diagnostic_line(too_large, true, std::to_string(energy_count) + " energies"));
}

}  // namespace

void ResultSink::prepare_energy(const EnergyPoint&, std::string&) const {}

void ResultSink::prepared_energy(const EnergyPoint& point, const std::string&) {
  energy(point);
}

End compute(const Reaction& reaction, const NuclideTable& table, ResultSink& sink,
            const ComputeOptions& options) {
  detail::RunWarnings warnings(reaction, options.warnings_name_files);
  const potential::RadialScan scan = potential::radial_scan(reaction);
  warnings.scan(potential::barrier_found(scan.barrier), potential::pocket_found(scan.barrier),
                scan.points);
  sink.potential(reaction, scan.points, scan.barrier);
  if (potential::pocket_too_shallow(scan.barrier)) {
    sink.shallow_pocket(scan.barrier);
    give_warnings(warnings, End::ShallowPocket, scan.barrier, sink);
    return End::ShallowPocket;
  }

  const double RB = potential::effective_barrier_radius(scan.barrier);
  const detail::TableData& data = table.data();
  const Barrier barrier = potential::barrier_parameters(
      reaction, scan.barrier, RB, look_up_partners(data, reaction, warnings), data.differences());

  const cross_section::CaptureCalculation calculation = capture_calculation(barrier);
  const Energies energies(barrier, reaction, options.energies);
  const std::vector<DistributionPoint> distribution = calculation.distribution();
  warnings.distribution(distribution);
  sink.barrier(reaction, barrier, distribution, energies.count());
  if (energies.count() > max_energy_count) {
    energy_grid_too_large(sink.energies_file(), energies.count());
  }

  const unsigned threads = options.threads > 0 ? options.threads : parallel::default_thread_count();
  const auto helpers_wait_for =
      options.threads > 0 ? std::chrono::nanoseconds{0} : rest_worth_helpers;
  parallel::run_in_order(
      energies.count(), threads, energies_in_flight,
      [&](std::int64_t k) {
        ComputedEnergy computed;
        calculation.capture_cross_section(energies.at(k), computed.point);
        std::as_const(sink).prepare_energy(computed.point, computed.prepared);
        return computed;
      },
      [&](std::int64_t, const ComputedEnergy& computed) {
        warnings.energy(computed.point);
        sink.prepared_energy(computed.point, computed.prepared);
      },
      parallel::HelpersOnceRestTakes(energies.count(), helpers_wait_for));
  sink.finished(barrier);
  give_warnings(warnings, End::Complete, barrier, sink);
  return End::Complete;
}

std::vector<EnergyPoint> cross_sections_at(const Barrier& barrier, std::span<const double> Ecm) {
  const cross_section::CaptureCalculation calculation = capture_calculation(barrier);
  std::vector<EnergyPoint> points(Ecm.size());
  for (std::size_t k = 0; k < Ecm.size(); ++k) calculation.capture_cross_section(Ecm[k], points[k]);
  return points;
}

Result compute(const Reaction& reaction, const NuclideTable& table, const ComputeOptions& options) {
  Result result;
  CollectingSink sink(result);
  compute(reaction, table, sink, options);
  return result;
}

}  // namespace capture
