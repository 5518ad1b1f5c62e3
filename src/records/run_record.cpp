#include "records/run_record.h"

#include <array>
#include <string_view>

#include "capture/notation.h"
#include "potential/radial_scan.h"
#include "records/run_files.h"
#include "textio/shortest_number.h"

namespace records {
namespace {

// A number of the record: its name, its unit (empty for a count), its value, and whether
// a shallow-pocket run already knows it.
struct NumberField {
  std::string_view name;
  std::string_view unit;
  double (*value)(const RunRecord&);
  bool from_scan;
};

// The numbers in the order of their lines, after the reaction, the end and what the scan
// found. The barrier's are named as capture.Barrier names them; counts are whole numbers,
// written as the others.
constexpr std::array<NumberField, 23> number_fields{{
    {"A1", "", [](const RunRecord& r) { return r.reaction.A1; }, true},
    {"Z1", "", [](const RunRecord& r) { return r.reaction.Z1; }, true},
    {"A2", "", [](const RunRecord& r) { return r.reaction.A2; }, true},
    {"Z2", "", [](const RunRecord& r) { return r.reaction.Z2; }, true},
    {"B0", "MeV", [](const RunRecord& r) { return r.barrier.B0; }, true},
    {"RB0", "fm", [](const RunRecord& r) { return r.barrier.RB0; }, true},
    {"Vpocket", "MeV", [](const RunRecord& r) { return r.barrier.Vpocket; }, true},
    {"Rpocket", "fm", [](const RunRecord& r) { return r.Rpocket; }, true},
    {"Bcap", "MeV", [](const RunRecord& r) { return r.barrier.Bcap; }, true},
    {"RB", "fm", [](const RunRecord& r) { return r.barrier.RB; }, false},
    {"Bm", "MeV", [](const RunRecord& r) { return r.barrier.Bm; }, false},
    {"hw", "sqrt(MeV)", [](const RunRecord& r) { return r.barrier.hw; }, false},
    {"hw0", "MeV", [](const RunRecord& r) { return r.barrier.hw0; }, false},
    {"W1", "MeV", [](const RunRecord& r) { return r.barrier.W1; }, false},
    {"Qvalue", "MeV", [](const RunRecord& r) { return r.barrier.Qvalue; }, false},
    {"Estar", "MeV", [](const RunRecord& r) { return r.barrier.Estar; }, false},
    {"mu", "MeV", [](const RunRecord& r) { return r.barrier.mu; }, false},
    {"B_first", "MeV", [](const RunRecord& r) { return r.distribution.first; }, false},
    {"B_last", "MeV", [](const RunRecord& r) { return r.distribution.last; }, false},
    {"B_points", "", [](const RunRecord& r) { return static_cast<double>(r.distribution.points); },
     false},
    {"E_first", "MeV", [](const RunRecord& r) { return r.energies.first; }, false},
    {"E_last", "MeV", [](const RunRecord& r) { return r.energies.last; }, false},
    {"E_points", "", [](const RunRecord& r) { return static_cast<double>(r.energies.points); },
     false},
}};

std::string line(std::string_view name, std::string_view value, std::string_view unit = {}) {
  std::string text(name);
  text.append(" ").append(value);
  if (!unit.empty()) text.append(" ").append(unit);
  return text;
}

std::string_view yes_no(bool value) { return value ? "yes" : "no"; }

}  // namespace

void CurveExtent::add(double x) {
  if (points == 0) first = x;
  last = x;
  ++points;
}

void RunRecord::scan(const capture::Reaction& scanned_reaction,
                     std::span<const capture::PotentialPoint> points,
                     const capture::Barrier& scanned) {
  reaction = scanned_reaction;
  barrier = scanned;
  barrier_found = potential::barrier_found(scanned);
  pocket_found = potential::pocket_found(scanned);
  // The scan keeps the first point of the lowest value at or inside the touching radius,
  // and every point beyond it follows those: the first point of that value is the pocket.
  if (pocket_found) {
    for (const capture::PotentialPoint& point : points) {
      if (point.V == scanned.Vpocket) {
        Rpocket = point.r;
        break;
      }
    }
  }
}

std::vector<std::string> run_record_lines(const RunRecord& record) {
  const bool complete = record.end == capture::End::Complete;
  std::vector<std::string> lines{
      "# capture run record: name value unit (docs/file-formats.md)",
      line("projectile", capture::nucleus_name(record.reaction.A1, record.reaction.Z1)),
      line("target", capture::nucleus_name(record.reaction.A2, record.reaction.Z2)),
      line("end", complete ? "complete" : "shallow_pocket"),
      line("barrier_found", yes_no(record.barrier_found)),
      line("pocket_found", yes_no(record.pocket_found)),
  };
  for (const NumberField& field : number_fields) {
    if (complete || field.from_scan)
      lines.push_back(line(field.name, textio::shortest_number(field.value(record)), field.unit));
  }
  std::string warnings = "warnings";
  for (const std::string& code : record.warnings) warnings.append(" ").append(code);
  lines.push_back(warnings);
  return lines;
}

void write_run_record(const RunRecord& record, const std::string& path, int diagnostic_fd) {
  textio::OutputChannel channel = open_replacing(run_record_unit, path, diagnostic_fd);
  for (const std::string& text : run_record_lines(record)) channel.write_record(text);
  channel.close();
}

}  // namespace records
