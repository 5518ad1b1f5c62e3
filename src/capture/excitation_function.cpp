#include "capture/excitation_function.h"

#include "capture/barrier_distribution.h"
#include "capture/energy_grid.h"
#include "capture/transmission.h"
#include "nuclide/element_symbols.h"

namespace capture {
namespace {

using namespace textio::layout;

const textio::RecordLayout transmission_header{X(1), Text("   Ecm(MeV),   L,    T(E,L)")};
const textio::RecordLayout transmission_row{X(1), F(10, 2), I(6), E(15, 4)};
const textio::RecordLayout sigma_header{X(1), Text("   Ecm(MeV),   sigma_cap(mb) ")};
const textio::RecordLayout sigma_row{X(1), F(10, 2), E(15, 4)};
const textio::RecordLayout distribution_row{X(1), F(10, 4), E(15, 4)};

void write_distribution(textio::OutputChannel& file, const CaptureCalculation& calculation) {
  for (int j = 0; j < calculation.used_point_count(); ++j) {
    textio::write_fixed_fields(file, distribution_row,
                               {calculation.used_point(j), calculation.used_density(j)});
  }
}

void write_energy(const CaptureChannels& channels, const EnergyResult& result) {
  for (int L = 0; L < result.wave_count; ++L) {
    textio::write_fixed_fields(channels.transmission_file, transmission_row,
                               {result.E, L, result.T[static_cast<std::size_t>(L)]});
  }
  textio::write_fixed_fields(channels.sigma_file, sigma_row, {result.E, result.sigma_cap});
}

}  // namespace

void write_reaction_record(textio::OutputChannel& channel, const nuclide::Reaction& reaction) {
  textio::write_free_form(channel, {textio::Int16Item{textio::truncate_to_int16(reaction.A1)},
                                    nuclide::element_symbol(reaction.Z1), "    +",
                                    textio::Int16Item{textio::truncate_to_int16(reaction.A2)},
                                    nuclide::element_symbol(reaction.Z2), "                "});
}

std::int64_t compute_excitation_function(const nuclide::Reaction& reaction,
                                         const potential::BarrierParameters& barrier,
                                         const CaptureChannels& channels) {
  write_reaction_record(channels.console, reaction);
  write_reaction_record(channels.sigma_file, reaction);
  textio::write_fixed_fields(channels.sigma_file, sigma_header, {});
  textio::write_free_form(channels.sigma_file, {});
  const BarrierDistribution distribution = make_barrier_distribution(barrier.Bm, barrier.W1);
  textio::write_fixed_fields(channels.transmission_file, transmission_header, {});
  textio::write_free_form(channels.transmission_file, {});

  const EnergyGrid grid = make_energy_grid(barrier.Bm, barrier.W1);
  if (grid.count == 0) return 0;
  const CaptureCalculation calculation(barrier, distribution);
  EnergyResult result;
  double E = grid.E0;
  for (std::int64_t k = 0; k < grid.count; ++k, E += energy_step) {
    // The distribution is recorded once, during the first energy.
    if (k == 0) write_distribution(channels.distribution_file, calculation);
    calculation.capture_cross_section(E, result);
    write_energy(channels, result);
  }
  return grid.count;
}

}  // namespace capture
