#pragma once

namespace capture {

// A nucleus: mass number A and proton number Z.
struct Nucleus {
  double A = 0.0;
  double Z = 0.0;
};

}  // namespace capture
