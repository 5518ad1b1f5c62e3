#pragma once
// What the loop nest of a reaction has to do: the floor its time is set against.

#include <cstdint>

#include "capture/barrier.h"

namespace bench {

struct LoopNestWork {
  std::int64_t energies = 0;
  std::int64_t partial_waves = 0;       // transmissions T(E, L) formed
  std::int64_t hill_wheeler_terms = 0;  // grid points summed over
  // Terms with -37 <= x <= 100 (the open points, whose exponential a sum may need; the
  // others' transmission is exactly 1 or 0), and one per density.
  std::int64_t exponentials = 0;
};

LoopNestWork count_loop_nest_work(const capture::Barrier& barrier);

}  // namespace bench
