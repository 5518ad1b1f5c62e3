#pragma once
// Barrier transmission of one partial wave, averaged over the barrier distribution,
// and the capture cross section summed over partial waves.

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "capture/barrier.h"
#include "capture/curve_points.h"
#include "cross_section/barrier_distribution.h"
#include "cross_section/exponential_lanes.h"
#include "cross_section/stepped_exponentials.h"

namespace cross_section {

using capture::max_partial_wave;
inline constexpr int always_computed_waves = 11;     // L = 0..10 are never cut off
inline constexpr double hill_wheeler_limit = 100.0;  // no exponential beyond |x| = 100
// Below this exponent exp(x) < 2^-53, so exp(x) + 1 rounds to 1 and the transmission
// 1 / (exp(x) + 1) is exactly 1 without the exponential being taken.
inline constexpr double full_transmission_exponent = -37.0;

// The transmission for exponent x: 1 / (exp(x) + 1), exactly 0 or 1 beyond |x| = 100.
inline double hill_wheeler_of_exponent(double x) {
  if (x > hill_wheeler_limit) return 0.0;
  if (x < -hill_wheeler_limit) return 1.0;
  return 1 / (std::exp(x) + 1);
}

// pi / k^2 in mb at centre-of-mass energy E for the reduced-mass energy mu (both MeV):
// (c_sigma / (2 mu)) / E, the factor of the partial-wave sum at E.
double cross_section_factor(double mu, double E);

// The instructions the sums over the grid run on: the same bits on each, the one a
// machine has that is fastest by default. Tests and benchmarks compare them.
enum class LaneInstructions { baseline, avx2, best };
void use_lane_instructions(LaneInstructions instructions);
// The instructions in use now: baseline or avx2.
LaneInstructions lane_instructions();

// The barrier grid with its densities, formed once, and the per-energy sums.
class CaptureCalculation {
 public:
  CaptureCalculation(const capture::Barrier& barrier,
                     const BarrierDistribution& distribution);

  // Centrifugal energy (MeV) of partial wave L at the barrier radius.
  double rotational_energy(int L) const;
  // Partial waves from L = 0 until T falls below 1e-8 beyond L = 10, or L = 150, into
  // `point`, whose T beyond them is left as it was.
  void capture_cross_section(double E, capture::EnergyPoint& point) const;

  // The grid points that take part, in increasing order, with their densities. The sums
  // keep heights and densities in arrays of their own, as the lanes load them.
  std::vector<capture::DistributionPoint> distribution() const;

 private:
  static constexpr std::size_t grid_size = barrier_grid_intervals + 1;
  using GridValues = std::array<double, grid_size>;

  // For one energy and partial wave, the used points fall into three runs: those
  // below `first_open` have x < -37 (transmission exactly 1), those from
  // `first_closed` on have x > 100 (exactly 0), and only those between need the
  // exponential. The runs of one L are the starting guess for the next.
  struct OpenPoints {
    std::size_t first_open = 0;
    std::size_t first_closed = 0;
  };
  // What the partial waves of one energy share.
  struct EnergyPoints {
    GridValues B_less_E;  // the used points' barrier heights less the energy
    bool runs_exist = false;
    OpenPoints open;
  };

  void prepare_energy(double E, EnergyPoints& points) const;
  inline void find_open_points(const EnergyPoints& points, double Erot, OpenPoints& open) const;
  // T of the partial waves first_L .. first_L + lane_count - 1, one in each lane.
  void transmission_of_waves(EnergyPoints& points, int first_L, Lanes& T) const;
  // The same where the three runs exist, on AVX2 instructions: four lanes at once, with
  // exponentials of the bits of std::exp. (Lanes pass by reference: their calling
  // convention depends on the instruction set.)
  // The points from `begin` to `end` hold every lane's open points.
  void open_point_sums_avx2(const EnergyPoints& points, const Lanes& Erot, std::size_t begin,
                            std::size_t end, Lanes& T) const;
  inline void open_point_sums(const EnergyPoints& points, const Lanes& Erot, std::size_t begin,
                              std::size_t end, Lanes& T) const;
  // The same for one wave and its open points, with std::exp: on the instructions every
  // machine has (four lanes there cost more than they give), and where few points are open.
  double open_point_sum(const EnergyPoints& points, double Erot, const OpenPoints& open) const;
  // The sum over every used point, as the trapezoid rule states it.
  double full_sum(const EnergyPoints& points, double Erot) const;

  double exponent_slope_;  // 2 pi / hw
  double dB_;
  SteppedExponentials stepped_;  // exp of the grid's exponent steps, formed once
  static_assert(static_cast<std::size_t>(SteppedExponentials::max_offsets) >= grid_size,
                "a step for every grid point");
  double moment_;                                    // (2 mu) (RB RB)
  // rotational_energy(L), formed once, for whole groups of lanes
  std::array<double, max_partial_wave + lane_count> Erot_{};
  double mu_;                                        // reduced-mass energy, MeV
  int used_count_ = 0;
  GridValues B_{};
  GridValues D_{};
  std::array<bool, grid_size> end_point_{};  // i = 0 or i = 200: half weight
  // x rises with the point and is never NaN for any finite Erot and any energy up to
  // a bound: the three runs exist.
  bool exponent_rises_ = false;
  // saturated_sum_[j]: T over the first j used points with transmission 1, summed in
  // the order of the full sum, so that it stands in for that sum exactly.
  std::array<double, grid_size + 1> saturated_sum_{};
  // 2^54 times a bound of (D t) dB e for every point, t = 1 / (e + 1): a sum T with
  // |T| e above it is left unchanged by the point of exponential e and all after it.
  double unchanging_bound_ = 0.0;
};

}  // namespace cross_section
