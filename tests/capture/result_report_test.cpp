// The closing records of a run: barrier summary and compound summary.

#include "capture/result_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/output_files.h"

namespace {

using Records = std::vector<std::string>;

// This is the unit of sigma_cap.DAT, which receives the barrier summary.
constexpr int sigma_unit = 3;

// Every value fits three decimals exactly. E* comes out as 80.5 + -50.5 = 30.
potential::BarrierParameters reported_barrier() {
  potential::BarrierParameters barrier;
  barrier.Bm = 74.182;
  barrier.RB = 11.585;
  barrier.hw = 1.966;
  barrier.W1 = 2.631;
  barrier.Bcap = 16.486;
  barrier.B0 = 80.5;
  barrier.Qvalue = -50.5;
  barrier.hw0 = 4.664;
  return barrier;
}

// Holds the records of both channels, the diagnostics that were written, and the conversion
// diagnostic each unit would give, for comparison.
struct Report {
  Records console;
  Records sigma;
  std::string diagnostics;
  std::string console_diagnostic;
  std::string sigma_diagnostic;
};

Report write_report(const potential::BarrierParameters& barrier) {
  test_support::OutputFiles files;
  textio::OutputChannel console = files.open(textio::console_output_unit, "console");
  textio::OutputChannel sigma = files.open(sigma_unit, "sigma_cap.DAT");
  capture::write_result_report(console, sigma, barrier);
  console.close();
  sigma.close();
  return {files.records("console"), files.records("sigma_cap.DAT"), files.diagnostics(),
          files.conversion_diagnostic(textio::console_output_unit, "console"),
          files.conversion_diagnostic(sigma_unit, "sigma_cap.DAT")};
}

TEST(ResultReport, WritesBothSummariesToTheConsoleAndTheBarrierSummaryToTheFile) {
  const Report report = write_report(reported_barrier());
  const std::string barrier_summary =
      " Bm, RB, hw, W1, Bcap =    74.182   11.585    1.966    2.631   16.486";
  const std::string compound_summary =
      " B0, Qvalue, hw0,  E* =    80.500  -50.500    4.664   30.000";
  // The console gets a blank line and both summaries; sigma_cap.DAT gets only the blank line and
  // the barrier summary.
  EXPECT_EQ(report.console, (Records{" ", barrier_summary, compound_summary}));
  EXPECT_EQ(report.sigma, (Records{" ", barrier_summary}));
  EXPECT_EQ(compound_summary.substr(51, 9), "   30.000");  // E* in positions 52-60
  EXPECT_EQ(report.diagnostics, "");
}

TEST(ResultReport, ExcitationEnergyIsTheBarrierPlusTheQValue) {
  // 80.5 + -50.5 = 30.0 exactly, so plain equality holds.
  EXPECT_EQ(capture::excitation_energy(reported_barrier()), 30.0);
}

TEST(ResultReport, DepthTooWideForItsFieldIsStarredAndTheReportGoesOn) {
  potential::BarrierParameters barrier = reported_barrier();
  // 100000 with three decimals needs ten characters, more than the nine-wide field holds, so the
  // field is written as stars.
  barrier.Bcap = 100000;
  const Report report = write_report(barrier);
  const std::string barrier_summary =
      " Bm, RB, hw, W1, Bcap =    74.182   11.585    1.966    2.631*********";
  EXPECT_EQ(report.sigma, (Records{" ", barrier_summary}));
  ASSERT_EQ(report.console.size(), 3u);
  EXPECT_EQ(report.console[1], barrier_summary);
  EXPECT_EQ(report.console[2], " B0, Qvalue, hw0,  E* =    80.500  -50.500    4.664   30.000");
  // Both units report their conversion, console first, and the compound summary is still written.
  EXPECT_EQ(report.diagnostics, report.console_diagnostic + report.sigma_diagnostic);
}

}  // namespace
