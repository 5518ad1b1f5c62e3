#pragma once
// The barrier of a reaction, as the radial scan and the barrier parameters find it, and
// the one list of its numbers by name: the summary table, Python's Barrier, its stubs and
// the warnings about values that are not finite all go through `barrier_fields`.

#include <string_view>

namespace capture {

// The barrier, pocket and compound numbers of a reaction. The radial scan fills B0,
// RB0, Vpocket and Bcap; the rest are set when the computation is complete, and 0
// otherwise. Each has its row in barrier_fields below.
struct Barrier {
  double B0 = 0.0;
  double RB0 = 0.0;
  double Vpocket = 0.0;
  double Bcap = 0.0;
  double RB = 0.0;
  double Bm = 0.0;
  double hw = 0.0;
  double hw0 = 0.0;
  double W1 = 0.0;
  double Qvalue = 0.0;
  double Estar = 0.0;
  double mu = 0.0;
};

// A number of the Barrier as it is reported.
struct BarrierField {
  double Barrier::*value;
  // Its name in the summary table, in Python and in pandas: an identifier.
  std::string_view name;
  // Where the console's report prints it: its place among the numbers there ("Bm, RB,
  // hw, W1, Bcap", then "B0, Qvalue, hw0,  E*"), from 1, and its name there, which the
  // warnings quoting the report use too; 0 and empty for a number the report leaves out.
  int report_place;
  std::string_view label;
  std::string_view unit;
  bool from_scan;  // found by the radial scan, so known after a shallow-pocket stop too
  // Whether Python's input_errors() gives its error: the numbers that place the band (Bm,
  // W1) and the energy scale (Qvalue, E*).
  bool input_error;
  std::string_view doc;
};

// The Barrier's numbers in the order of its members. A test holds the report's layout to
// the places and labels.
inline constexpr BarrierField barrier_fields[] = {
    {&Barrier::B0, "B0", 6, "B0", "MeV", true, false, "barrier height on the radial grid"},
    {&Barrier::RB0, "RB0", 0, "", "fm", true, false, "the distance of B0"},
    {&Barrier::Vpocket, "Vpocket", 0, "", "MeV", true, false,
     "pocket depth (500 when the scan found no pocket)"},
    {&Barrier::Bcap, "Bcap", 5, "Bcap", "MeV", true, false, "capture pocket depth, B0 - Vpocket"},
    {&Barrier::RB, "RB", 2, "RB", "fm", false, false, "effective barrier radius"},
    {&Barrier::Bm, "Bm", 1, "Bm", "MeV", false, true, "centre of the barrier distribution"},
    {&Barrier::hw, "hw", 3, "hw", "sqrt(MeV)", false, false,
     "sqrt(2 |D2|), width of the transmission step"},
    {&Barrier::hw0, "hw0", 8, "hw0", "MeV", false, false,
     "curvature energy from the potential's second derivative"},
    {&Barrier::W1, "W1", 4, "W1", "MeV", false, true, "width of the barrier distribution"},
    {&Barrier::Qvalue, "Qvalue", 7, "Qvalue", "MeV", false, true, "Q value of the reaction"},
    {&Barrier::Estar, "Estar", 9, "E*", "MeV", false, true,
     "excitation energy of the compound nucleus, B0 + Qvalue"},
    {&Barrier::mu, "mu", 0, "", "MeV", false, false, "reduced-mass energy"},
};

}  // namespace capture
