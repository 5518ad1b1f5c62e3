#include "potential/radial_scan.h"

#include <cmath>

#include "constants/physical_constants.h"
#include "potential/nucleus_potential.h"

namespace potential {
namespace {

constexpr double touch_coefficient = static_cast<double>(1.2f);  // fm
constexpr double grid_step = static_cast<double>(0.1f);  // fm
constexpr double start_inside_touch = 2.5;               // fm
constexpr double grid_end = 16.0;                        // fm, last point within a step below
constexpr double pocket_start = 500.0;                   // MeV
constexpr double shallowest_pocket = 1.0;                // MeV
// Grids can hold no more points than this for any touching radius of zero or more.
constexpr double max_grid_points = 1000.0;

// Points of the counted walk from Rtouch - 2.5 up to 16 fm; none when not finite.
int grid_point_count(double Rtouch) {
  const double count = ((grid_end + start_inside_touch) + grid_step - Rtouch) / grid_step;
  if (!(count >= 1.0)) return 0;
  return static_cast<int>(std::fmin(count, max_grid_points));
}

}  // namespace

double touching_radius(const capture::Reaction& reaction) {
  return touch_coefficient *
         (std::pow(reaction.A1, constants::radius_exponent) +
          std::pow(reaction.A2, constants::radius_exponent));
}

RadialScan radial_scan(const capture::Reaction& reaction) {
  const double Rtouch = touching_radius(reaction);
  const int n = grid_point_count(Rtouch);
  RadialScan scan;
  scan.points.reserve(static_cast<std::size_t>(n));
  capture::Barrier& result = scan.barrier;
  result.Vpocket = pocket_start;
  double r = Rtouch - start_inside_touch;
  for (int point = 0; point < n; ++point) {
    const double V = nucleus_potential(reaction.A1, reaction.Z1, reaction.A2, reaction.Z2, r);
    if (V > result.B0 && r > Rtouch) {
      result.B0 = V;
      result.RB0 = r;
    }
    if (V < result.Vpocket && r <= Rtouch) result.Vpocket = V;
    scan.points.push_back({r, V});
    r += grid_step;
  }
  result.Bcap = result.B0 - result.Vpocket;
  return scan;
}

bool pocket_too_shallow(const capture::Barrier& scan) { return scan.Bcap < shallowest_pocket; }

// The scan finds B0 > 0 and Vpocket < 500 exactly when it moved them off their starts.
bool barrier_found(const capture::Barrier& scan) { return scan.B0 > 0.0; }

bool pocket_found(const capture::Barrier& scan) { return scan.Vpocket < pocket_start; }

}  // namespace potential
