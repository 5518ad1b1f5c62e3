#pragma once
// The barrier of a reaction, as the radial scan and the barrier parameters find it.

namespace capture {

// The barrier, pocket and compound numbers of a reaction. The radial scan fills the
// first four; the rest are set when the computation is complete, and 0 otherwise.
struct Barrier {
  double B0 = 0.0;       // MeV, barrier height on the radial grid
  double RB0 = 0.0;      // fm, its distance
  double Vpocket = 0.0;  // MeV, pocket depth (500 when the scan found no pocket)
  double Bcap = 0.0;     // MeV, capture pocket depth B0 - Vpocket
  double RB = 0.0;       // fm, effective barrier radius
  double Bm = 0.0;       // MeV, centre of the barrier distribution
  double hw = 0.0;       // sqrt(MeV): sqrt(2 |D2|), width of the transmission step
  double hw0 = 0.0;      // MeV, curvature energy from the potential's second derivative
  double W1 = 0.0;       // MeV, width of the barrier distribution
  double Qvalue = 0.0;   // MeV
  double Estar = 0.0;    // MeV, excitation energy of the compound nucleus B0 + Qvalue
  double mu = 0.0;       // MeV, reduced-mass energy
};

}  // namespace capture
