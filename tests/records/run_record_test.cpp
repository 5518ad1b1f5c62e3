// The run record: its numbers read back as the result's own, a shallow pocket records
// what the scan found, batch mode and write_files write the same record, and
// docs/file-formats.md lists its names in its order.

#include "records/run_record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "capture/compute.h"
#include "capture/files.h"
#include "capture/nuclide_table.h"
#include "support/program_run.h"
#include "support/test_files.h"

namespace {

// Parsed once from the reference text and shared by every test.
const capture::NuclideTable& table() {
  static const capture::NuclideTable reference =
      capture::NuclideTable::from_text(test_support::reference_table(), "WS4_Beta4.txt");
  return reference;
}

// The record's lines as name -> value, CR LF ends removed, the comment line skipped.
std::map<std::string, std::string> values_of(const std::string& text) {
  std::map<std::string, std::string> values;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    // Every line must end in CR LF; pop_back drops the CR, which getline leaves in place.
    EXPECT_TRUE(line.ends_with('\r')) << line;
    line.pop_back();
    if (line.starts_with('#')) continue;
    std::istringstream fields(line);
    std::string name, value;
    fields >> name;
    // The value is everything after the name, so a "value unit" entry keeps its unit; a repeated
    // name keeps its last value.
    std::getline(fields >> std::ws, value);
    values[name] = value;
  }
  return values;
}

// The number of a "value unit" entry.
double number(const std::map<std::string, std::string>& values, const std::string& name) {
  const auto found = values.find(name);
  if (found == values.end()) {
    ADD_FAILURE() << "no " << name;
    return 0.0;
  }
  // stod reads the leading number and stops at the unit.
  return std::stod(found->second);
}

std::map<std::string, std::string> written_record(const capture::Result& result) {
  const test_support::TemporaryDirectory directory;
  // Writes every file of the result into a fresh directory, but only the run record is read back.
  capture::write_files(result, directory.path().string());
  return values_of(test_support::read_file(directory / capture::run_record_name));
}

TEST(RunRecord, ItsNumbersReadBackAsTheResultsOwn) {
  const capture::Result result = capture::compute({16, 8, 208, 82}, table());
  const auto values = written_record(result);
  EXPECT_EQ(values.at("projectile"), "16O");
  EXPECT_EQ(values.at("target"), "208Pb");
  EXPECT_EQ(values.at("end"), "complete");
  EXPECT_EQ(values.at("barrier_found"), "yes");
  EXPECT_EQ(values.at("pocket_found"), "yes");
  EXPECT_EQ(values.at("Bm").substr(values.at("Bm").find(' ')), " MeV");
  const capture::Barrier& b = result.barrier;
  // Exact equality: the record must print each number with digits enough to read back as the same
  // double; B_points is checked at 201.
  const std::map<std::string, double> expected{
      {"A1", 16},         {"Z1", 8},          {"A2", 208},        {"Z2", 82},
      {"B0", b.B0},       {"RB0", b.RB0},     {"Vpocket", b.Vpocket}, {"Bcap", b.Bcap},
      {"RB", b.RB},       {"Bm", b.Bm},       {"hw", b.hw},       {"hw0", b.hw0},
      {"W1", b.W1},       {"Qvalue", b.Qvalue}, {"Estar", b.Estar}, {"mu", b.mu},
      {"B_first", result.distribution.front().B}, {"B_last", result.distribution.back().B},
      {"B_points", 201.0}, {"E_first", result.energies.front().E},
      {"E_last", result.energies.back().E},
      {"E_points", static_cast<double>(result.energies.size())}};
  for (const auto& [name, value] : expected) EXPECT_EQ(number(values, name), value) << name;
  // The pocket is the lowest point inside the barrier, and Rpocket its distance.
  const auto inside_end =
      std::find_if(result.potential.begin(), result.potential.end(),
                   [&](const capture::PotentialPoint& p) { return p.r >= b.RB0; });
  const auto lowest = std::min_element(
      result.potential.begin(), inside_end,
      [](const capture::PotentialPoint& x, const capture::PotentialPoint& y) { return x.V < y.V; });
  EXPECT_EQ(lowest->V, b.Vpocket);
  EXPECT_EQ(number(values, "Rpocket"), lowest->r);
  EXPECT_EQ(values.at("warnings"), "");
}

TEST(RunRecord, AShallowPocketRecordsWhatTheScanFound) {
  const auto shallow = written_record(capture::compute({80, 34, 208, 82}, table()));
  EXPECT_EQ(shallow.at("end"), "shallow_pocket");
  // A shallow pocket keeps what the scan found and omits every quantity computed after it.
  for (const char* known : {"B0", "RB0", "Vpocket", "Rpocket", "Bcap"}) {
    EXPECT_TRUE(shallow.contains(known)) << known;
  }
  for (const char* unknown : {"Bm", "W1", "mu", "B_first", "E_points"}) {
    EXPECT_FALSE(shallow.contains(unknown)) << unknown;
  }
  // Neither barrier nor pocket: no distance of the pocket, and the warnings say why.
  const auto neither = written_record(capture::compute({1000, 900, 208, 82}, table()));
  EXPECT_EQ(neither.at("barrier_found"), "no");
  EXPECT_EQ(neither.at("pocket_found"), "no");
  EXPECT_EQ(neither.at("Rpocket"), "nan fm");
  EXPECT_EQ(neither.at("warnings"), "no-barrier no-pocket");
}

TEST(RunRecord, BatchModeWritesTheRecordWriteFilesWrites) {
  const test_support::TemporaryDirectory directory;
  test_support::write_file(directory / "WS4_Beta4.txt", test_support::reference_table());
  test_support::write_file(directory / "reactions.txt", "16O 208Pb\n80Se 208Pb\n");
  // One job, and the batch includes the shallow-pocket reaction, which must not make the status
  // nonzero.
  const auto run = test_support::run_capture_program(
      directory.path(), "", {"--batch", "reactions.txt", "--out", "out", "--jobs", "1"});
  ASSERT_EQ(run.status, 0) << run.errors;
  for (const auto& [name, reaction] :
       {std::pair{"16O_208Pb", capture::Reaction{16, 8, 208, 82}},
        std::pair{"80Se_208Pb", capture::Reaction{80, 34, 208, 82}}}) {
    const test_support::TemporaryDirectory written;
    capture::write_files(capture::compute(reaction, table()), written.path().string());
    // Each reaction's record lies under out/, in a directory named by its partners, and must equal
    // byte for byte the record write_files writes for the same computed result.
    EXPECT_EQ(test_support::read_file(directory / "out" / name / capture::run_record_name),
              test_support::read_file(written / capture::run_record_name))
        << name;
  }
}

// The first column, "| `name` |", of the table under "## The run record".
std::vector<std::string> names_documented() {
  std::ifstream in(std::string(SOURCE_DIR) + "/docs/file-formats.md");
  std::vector<std::string> names;
  bool inside = false;
  for (std::string line; std::getline(in, line);) {
    // Any "## " heading opens or closes the section, so only rows under "## The run record" count.
    if (line.starts_with("## ")) inside = line == "## The run record";
    // The name is the text between the first pair of backticks.
    if (inside && line.starts_with("| `")) names.push_back(line.substr(3, line.find('`', 3) - 3));
  }
  return names;
}

TEST(RunRecord, TheDocumentListsItsNamesInOrder) {
  // The names come from a default-constructed record, so the test expects that record to list
  // every name the document lists, in the same order.
  records::RunRecord complete;
  std::vector<std::string> names;
  for (const std::string& line : records::run_record_lines(complete)) {
    if (!line.starts_with('#')) names.push_back(line.substr(0, line.find(' ')));
  }
  EXPECT_EQ(names_documented(), names);
}

}  // namespace
