/*
 * Writes the closing records of a run: an empty free-form record on the console and in the sigma
 * file, the barrier summary on both, then the compound summary on the console alone. The
 * excitation energy in that summary is derived from the barrier here, not stored.
 */
#include "capture/result_report.h"

namespace capture {
namespace {

using namespace textio::layout;

const textio::RecordLayout barrier_summary{X(1), Text("Bm, RB, hw, W1, Bcap = "), F(5, 9, 3)};
const textio::RecordLayout compound_summary{X(1), Text("B0, Qvalue, hw0,  E* = "), F(4, 9, 3)};

}  // namespace

double excitation_energy(const potential::BarrierParameters& barrier) {
  return barrier.B0 + barrier.Qvalue;
}

void write_result_report(textio::OutputChannel& console, textio::OutputChannel& sigma_file,
                         const potential::BarrierParameters& barrier) {
  textio::write_free_form(console, {});
  textio::write_free_form(sigma_file, {});
  textio::write_fixed_fields(console, barrier_summary,
                             {barrier.Bm, barrier.RB, barrier.hw, barrier.W1, barrier.Bcap});
  textio::write_fixed_fields(sigma_file, barrier_summary,
                             {barrier.Bm, barrier.RB, barrier.hw, barrier.W1, barrier.Bcap});
  // The sigma file ends with the barrier summary; only the console gets this record.
  textio::write_fixed_fields(console, compound_summary,
                             {barrier.B0, barrier.Qvalue, barrier.hw0, excitation_energy(barrier)});
}

}  // namespace capture
