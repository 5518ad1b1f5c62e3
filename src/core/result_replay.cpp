/*
 * Feeds a stored Result to a sink in the order of compute's own calls: the potential, then either
 * the shallow pocket or the barrier, each energy and the finish, and the warnings last.
 */
#include "capture/compute.h"

namespace capture {

void replay(const Result& result, ResultSink& sink) {
  sink.potential(result.reaction, result.potential, result.barrier);
  if (result.end == End::ShallowPocket) {
    sink.shallow_pocket(result.barrier);
  } else {
    sink.barrier(result.reaction, result.barrier, result.distribution,
                 static_cast<std::int64_t>(result.energies.size()));
    for (const EnergyPoint& point : result.energies) sink.energy(point);
    sink.finished(result.barrier);
  }
  for (const Warning& warning : result.warnings) sink.warning(warning);
}

}  // namespace capture
