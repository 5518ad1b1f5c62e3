#include "records/run_record.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string_view>

#include "capture/notation.h"
#include "capture/warning.h"
#include "records/run_files.h"
#include "textio/shortest_number.h"

namespace records {
namespace {

// Whether the run gave the warning `code`.
bool warned(const RunRecord& record, capture::WarningCode code) {
  return std::ranges::find(record.warnings, capture::code_of(code)) != record.warnings.end();
}

// The distance of the pocket, which a scan that found none does not give.
double pocket_distance_of(const RunRecord& record) {
  return warned(record, capture::WarningCode::NoPocket) ? std::numeric_limits<double>::quiet_NaN()
                                                        : record.Rpocket;
}

// A number of the record: its name, its unit (empty for a count), its value, and whether
// a shallow-pocket run already knows it.
struct NumberField {
  std::string_view name;
  std::string_view unit;
  double (*value)(const RunRecord&);
  bool from_scan;
};

// The reaction's numbers, before the barrier's (capture::barrier_fields, named as
// capture.Barrier names them, with the pocket's distance beside its depth), and the
// extents of the curves after them. Counts are whole numbers, written as the others.
constexpr std::array<NumberField, 4> reaction_fields{{
    {"A1", "", [](const RunRecord& r) { return r.reaction.A1; }, true},
    {"Z1", "", [](const RunRecord& r) { return r.reaction.Z1; }, true},
    {"A2", "", [](const RunRecord& r) { return r.reaction.A2; }, true},
    {"Z2", "", [](const RunRecord& r) { return r.reaction.Z2; }, true},
}};
constexpr NumberField pocket_distance{"Rpocket", "fm", pocket_distance_of, true};
constexpr std::array<NumberField, 6> extent_fields{{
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
  // The scan keeps the first point of the lowest value at or inside the touching radius,
  // and every point beyond it follows those: the first point of that value is the pocket.
  for (const capture::PotentialPoint& point : points) {
    if (point.V == scanned.Vpocket) {
      Rpocket = point.r;
      break;
    }
  }
}

std::vector<std::string> run_record_lines(const RunRecord& record) {
  const bool complete = record.end == capture::End::Complete;
  std::vector<std::string> lines{
      "# capture run record: name value unit (docs/file-formats.md)",
      line("projectile", capture::nucleus_name(record.reaction.A1, record.reaction.Z1)),
      line("target", capture::nucleus_name(record.reaction.A2, record.reaction.Z2)),
      line("end", capture::end_name(record.end)),
      line("barrier_found", yes_no(!warned(record, capture::WarningCode::NoBarrier))),
      line("pocket_found", yes_no(!warned(record, capture::WarningCode::NoPocket))),
  };
  const auto add = [&](std::string_view name, double value, std::string_view unit, bool known) {
    if (complete || known) lines.push_back(line(name, textio::shortest_number(value), unit));
  };
  for (const NumberField& field : reaction_fields) {
    add(field.name, field.value(record), field.unit, field.from_scan);
  }
  for (const capture::BarrierField& field : capture::barrier_fields) {
    add(field.name, record.barrier.*field.value, field.unit, field.from_scan);
    if (field.value == &capture::Barrier::Vpocket) {
      add(pocket_distance.name, pocket_distance.value(record), pocket_distance.unit,
          pocket_distance.from_scan);
    }
  }
  for (const NumberField& field : extent_fields) {
    add(field.name, field.value(record), field.unit, field.from_scan);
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
