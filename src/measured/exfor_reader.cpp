// The usable subentries of an EXFOR entry as measurements: which columns hold the energy,
// the cross section and its uncertainties, and their conversion to MeV (c.m.) and mb.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "capture/error.h"
#include "capture/exfor.h"
#include "measured/exfor_dictionary.h"
#include "measured/exfor_format.h"
#include "measured/exfor_reaction.h"
#include "nuclide/nuclide_grid.h"
#include "textio/excerpt.h"
#include "textio/input_channel.h"
#include "textio/registry.h"
#include "textio/trimmed.h"

namespace capture {
namespace {

namespace dictionary = measured::exfor_dictionary;
using measured::exfor::BibRecord;
using measured::exfor::Entry;
using measured::exfor::Place;
using measured::exfor::ReactionCode;
using measured::exfor::Subentry;
using measured::exfor::Table;

constexpr double not_a_number = std::numeric_limits<double>::quiet_NaN();
// The base units of the dictionary's factors: 1 MeV in eV, 1 mb in b.
constexpr double eV_per_MeV = 1.0e6;
constexpr double barn_per_mb = 1.0e-3;
constexpr double per_cent = 100.0;
constexpr std::size_t min_points = 3;

// What a column of a table is to the reader.
enum class Role {
  Ignored,       // angles, flags, energy errors, ...
  LabEnergy,     // EN, EN-MEAN
  CmEnergy,      // EN-CM
  OtherEnergy,   // incident energies the reader does not take (ranges, approximations)
  Sigma,         // DATA, DATA-CM
  OtherData,     // limits and approximations of the data
  TotalError,    // ERR-T
  PartialError,  // DATA-ERR, DATA-ERRn, ERR-S, ERR-SYS, ERR-DIG, ERR-n
};

bool partial_error_name(std::string_view code) {
  if (code == "ERR-S" || code == "ERR-SYS" || code == "ERR-DIG") return true;
  if (!code.starts_with("ERR-") || code.size() == 4) return false;
  return std::all_of(code.begin() + 4, code.end(),
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// The role of a heading without the sign of an asymmetric uncertainty's side.
std::optional<Role> role_of(std::string_view code) {
  const auto heading = dictionary::find(dictionary::headings, code);
  if (!heading) return std::nullopt;
  if (code == "EN" || code == "EN-MEAN") return Role::LabEnergy;
  if (code == "EN-CM") return Role::CmEnergy;
  if (heading->family == "A") return Role::OtherEnergy;
  if (code == "DATA" || code == "DATA-CM") return Role::Sigma;
  if (heading->family == "DATA") return Role::OtherData;
  if (code == "ERR-T") return Role::TotalError;
  if (heading->family == "DATA_E" || partial_error_name(code)) return Role::PartialError;
  return Role::Ignored;
}

// A heading with a sign before an uncertainty's ("+DATA-ERR", "-DATA-ERR") is one side of
// an asymmetric uncertainty, which the dictionary does not list apart.
struct HeadingRole {
  Role role;
  char side;  // '+', '-', or ' ' for none
};

std::optional<HeadingRole> heading_role(std::string_view code) {
  if (code.starts_with('+') || code.starts_with('-')) {
    const auto role = role_of(code.substr(1));
    if (!role || (*role != Role::TotalError && *role != Role::PartialError)) return std::nullopt;
    return HeadingRole{*role, code.front()};
  }
  const auto role = role_of(code);
  if (!role) return std::nullopt;
  return HeadingRole{*role, ' '};
}

// A column of the DATA or COMMON table that belongs to the reaction being read.
struct Column {
  const Table* table = nullptr;
  std::size_t index = 0;
  Role role = Role::Ignored;
  char side = ' ';         // of an asymmetric uncertainty: '+' or '-'
  bool is_common = false;  // in a COMMON table: one value for every point
  const std::string& heading() const { return table->headings[index]; }
  const std::string& unit() const { return table->units[index]; }
};

// An uncertainty as the reader adds it up: one column, or both sides of an asymmetric
// one, which counts with the larger of the two, so that it is never understated.
struct ErrorComponent {
  const Column* column = nullptr;  // the upper side of an asymmetric one
  const Column* lower = nullptr;   // its lower side
};

std::string capitalised(const std::string& symbol) {
  std::string text = symbol;
  for (std::size_t k = 1; k < text.size(); ++k) {
    text[k] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[k])));
  }
  return text;
}

std::string nuclide_name(const measured::exfor::Nuclide& nuclide) {
  return std::to_string(nuclide.A) + capitalised(nuclide.symbol);
}

// The text of a BIB record's lines joined, without the blanks that end each line.
std::string joined(const BibRecord& record) {
  std::string text;
  for (std::string_view line : record.lines) {
    while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
    text += line;
  }
  return text;
}

const BibRecord* keyword(const std::vector<BibRecord>& bib, std::string_view name) {
  for (const BibRecord& record : bib) {
    if (record.keyword == name) return &record;
  }
  return nullptr;
}

// The entry's first REFERENCE code and its first author ("M.Hugi et al.").
std::pair<std::string, std::string> reference_of(const Entry& entry) {
  std::string reference, authors;
  if (entry.subentries.empty()) return {reference, authors};
  const auto& bib = entry.subentries.front().bib;
  if (const BibRecord* record = keyword(bib, "REFERENCE")) {
    const std::string text = joined(*record);
    const std::size_t open = text.find('('), close = text.find(')');
    if (open != std::string::npos && close != std::string::npos && close > open) {
      reference = text.substr(open + 1, close - open - 1);
    }
  }
  if (const BibRecord* record = keyword(bib, "AUTHOR")) {
    const std::string text = joined(*record);
    const std::size_t open = text.find('(');
    const std::size_t end = text.find_first_of(",)", open);
    if (open != std::string::npos && end != std::string::npos) {
      authors =
          std::string(textio::trimmed(std::string_view(text).substr(open + 1, end - open - 1)));
      if (text[end] == ',') authors += " et al.";
    }
  }
  return {reference, authors};
}

// The year of a reference code: its last field's first four digits, or 19 and two.
std::string year_of(const std::string& reference) {
  const std::string last = reference.substr(reference.find_last_of(',') + 1);
  std::size_t digits = 0;
  while (digits < last.size() && std::isdigit(static_cast<unsigned char>(last[digits]))) ++digits;
  if (digits == 4 || digits == 6 || digits == 8) return last.substr(0, 4);
  if (digits == 2) return "19" + last;
  return {};
}

class SubentryReader {
 public:
  SubentryReader(const Entry& entry, const Subentry& subentry, const Subentry* first)
      : entry_(entry), subentry_(subentry), first_(first) {
    place_ = {entry.file, entry.id, subentry.id, subentry.line};
  }

  // The subentry's usable reactions, or why it has none.
  std::variant<std::vector<ExforSubentry>, std::string> read() {
    std::vector<ExforSubentry> usable;
    std::string why = "no REACTION";
    for (const BibRecord& record : subentry_.bib) {
      if (record.keyword != "REACTION") continue;
      const auto code = measured::exfor::reaction_code(joined(record));
      if (const std::string* reason = std::get_if<std::string>(&code)) {
        why = *reason;
        continue;
      }
      const ReactionCode& reaction = std::get<ReactionCode>(code);
      for (const measured::exfor::Nuclide* nucleus : {&reaction.projectile, &reaction.target}) {
        if (!nuclide::ProtonNeutronGrid::contains(nucleus->Z, nucleus->A - nucleus->Z)) {
          fail(record.line, std::to_string(nucleus->Z) + "-" + nucleus->symbol + "-" +
                                std::to_string(nucleus->A) +
                                " is no nucleus of the nuclide grid (N = A - Z from 1 to " +
                                std::to_string(nuclide::max_neutron_number) + ")");
        }
      }
      // Pointers are 1-9, then A-Z (10 on).
      const int pointer = record.pointer == ' ' ? 0
                          : std::isdigit(static_cast<unsigned char>(record.pointer))
                              ? record.pointer - '0'
                              : 10 + (record.pointer - 'A');
      auto subentry = read_reaction(reaction, record.pointer, record.line);
      if (const std::string* reason = std::get_if<std::string>(&subentry)) {
        why = *reason;
        continue;
      }
      usable.push_back(std::move(std::get<ExforSubentry>(subentry)));
      usable.back().pointer = pointer;
    }
    if (usable.empty()) return why;
    if (usable.size() > 1) {
      for (ExforSubentry& one : usable) {
        one.measurement.name += "." + std::to_string(one.pointer);
        one.subentry += "." + std::to_string(one.pointer);
      }
    }
    return usable;
  }

 private:
  [[noreturn]] void fail(std::size_t line, const std::string& what) const {
    Place place = place_;
    place.line = line;
    measured::exfor::refuse(place, what);
  }

  // The columns of `table` with no pointer or the reaction's.
  void add_columns(const Table& table, char pointer, bool common, std::vector<Column>& columns) {
    for (std::size_t k = 0; k < table.headings.size(); ++k) {
      if (table.pointers[k] != ' ' && table.pointers[k] != pointer) continue;
      const auto role = heading_role(table.headings[k]);
      if (!role) {
        // A heading the dictionary does not know is passed over only where its unit shows
        // it to be neither a cross section, an uncertainty nor an energy.
        const auto unit = dictionary::find(dictionary::units, table.units[k]);
        if (!unit || unit->family == "B" || unit->family == "PC" || unit->family == "E" ||
            unit->family == "NO") {
          fail(table.line, "heading " + textio::quoted_excerpt(table.headings[k]) + " in " +
                               textio::quoted_excerpt(table.units[k]) + " is not in the dictionary");
        }
        continue;
      }
      if (role->role == Role::Ignored) continue;
      Column column;
      column.table = &table;
      column.index = k;
      column.role = role->role;
      column.side = role->side;
      column.is_common = common;
      columns.push_back(column);
    }
  }

  // The dictionary's entry of the unit of `column`; refused where it has none.
  dictionary::Unit unit_of(const Column& column) const {
    const auto unit = dictionary::find(dictionary::units, column.unit());
    if (!unit) {
      fail(column.table->line,
           "unit " + textio::quoted_excerpt(column.unit()) + " of " +
               textio::escaped(column.heading()) + " is not in the dictionary");
    }
    return *unit;
  }

  // The value of `column` in row `row` (0 for COMMON), none where blank.
  std::optional<double> value(const Column& column, std::size_t row) const {
    const Table& table = *column.table;
    const std::size_t r = column.is_common ? 0 : row;
    const std::string_view field = table.rows[r][column.index];
    if (field.empty()) return std::nullopt;
    const auto number = measured::exfor::field_number(field);
    if (!number) {
      fail(table.row_lines[r],
           textio::quoted_excerpt(field) + " is not a number (" +
               textio::escaped(column.heading()) + ")");
    }
    return number;
  }

  // The uncertainty of `column` in row `row` in mb, none where blank. A lower side may
  // carry its direction's sign; any other uncertainty below 0 is refused, as the CSV
  // reader refuses one, never taken for its absolute value.
  std::optional<double> uncertainty_mb(const Column& column, std::size_t row, double sigma) const {
    std::optional<double> error = value(column, row);
    if (!error) return std::nullopt;
    if (column.side == '-') {
      error = std::abs(*error);
    } else if (*error < 0.0) {
      const std::size_t r = column.is_common ? 0 : row;
      fail(column.table->row_lines[r], textio::quoted_excerpt(column.table->rows[r][column.index]) +
                                           " is a negative uncertainty (" +
                                           textio::escaped(column.heading()) + ")");
    }
    return column.unit() == "PER-CENT" ? *error / per_cent * sigma
                                       : *error * (unit_of(column).factor / barn_per_mb);
  }

  // The uncertainty of `component` in row `row` in mb: the larger side where both are given.
  std::optional<double> uncertainty_mb(const ErrorComponent& component, std::size_t row,
                                       double sigma) const {
    std::optional<double> mb = uncertainty_mb(*component.column, row, sigma);
    if (component.lower != nullptr) {
      const std::optional<double> lower = uncertainty_mb(*component.lower, row, sigma);
      if (lower && (!mb || *lower > *mb)) mb = lower;
    }
    return mb;
  }

  // The lower side that goes with the upper side `upper`, in its table; refused where it
  // has none or more than one.
  const Column* lower_side(const std::vector<Column>& columns, const Column& upper) const {
    const std::string_view base = std::string_view(upper.heading()).substr(1);
    const Column* lower = nullptr;
    for (const Column& column : columns) {
      if (column.table != upper.table || column.side == ' ' ||
          std::string_view(column.heading()).substr(1) != base) {
        continue;
      }
      if (column.side == '+' && &column != &upper) {
        fail(column.table->line, "two columns of " + textio::escaped(upper.heading()));
      }
      if (column.side == '-') {
        if (lower != nullptr)
          fail(column.table->line, "two columns of " + textio::escaped(column.heading()));
        lower = &column;
      }
    }
    return lower;
  }

  std::variant<ExforSubentry, std::string> read_reaction(const ReactionCode& code, char pointer,
                                                         std::size_t line) {
    if (!subentry_.data) fail(line, "a REACTION without a DATA table");
    std::vector<Column> columns;
    if (first_ != nullptr && first_ != &subentry_ && first_->common) {
      add_columns(*first_->common, pointer, true, columns);
    }
    if (subentry_.common) add_columns(*subentry_.common, pointer, true, columns);
    add_columns(*subentry_.data, pointer, false, columns);

    ExforSubentry result;
    result.subentry = subentry_.id;
    result.code = code.code;
    result.process = code.process;
    std::vector<std::string>& notes = result.conversions;
    if (!code.data_type.empty()) notes.push_back("data type (SF9) " + code.data_type);

    const auto find_role = [&](Role role) -> const Column* {
      const Column* found = nullptr;
      for (const Column& column : columns) {
        if (column.role != role) continue;
        if (found != nullptr && found->is_common == column.is_common) {
          fail(column.table->line, "two columns of " + found->heading() + " and " +
                                       column.heading() + " for one reaction");
        }
        if (found == nullptr || found->is_common) found = &column;
      }
      return found;
    };
    const Column* sigma = find_role(Role::Sigma);
    if (sigma == nullptr && find_role(Role::OtherData) != nullptr) {
      return "only limits or approximations of the cross section";
    }
    if (sigma == nullptr || sigma->is_common) {
      fail(subentry_.data->line, "no DATA column holds the cross section of each point");
    }
    const Column* cm = find_role(Role::CmEnergy);
    const Column* energy = cm != nullptr ? cm : find_role(Role::LabEnergy);
    if (energy == nullptr) {
      const Column* other = find_role(Role::OtherEnergy);
      fail(subentry_.data->line, other != nullptr
                                     ? "the incident energy is given only as " + other->heading()
                                     : "no incident energy (EN, EN-CM)");
    }

    // The cross section's unit must be of the family the quantity's units are in.
    const dictionary::Unit sigma_unit = unit_of(*sigma);
    const auto quantity = dictionary::find(dictionary::quantities, code.quantity);
    if (!quantity) fail(line, "quantity " + code.quantity + " is not in the dictionary");
    if (sigma_unit.family != quantity->family || std::isnan(sigma_unit.factor)) {
      return "the cross section in " + sigma->unit() + ", not in absolute units";
    }
    const double sigma_factor = sigma_unit.factor / barn_per_mb;
    if (sigma_unit.code != "MB") notes.push_back("cross section in " + sigma->unit() + " to mb");

    // Energies to MeV: "MEV/A" and its kind are per nucleon of the projectile.
    dictionary::Unit energy_unit = unit_of(*energy);
    double nucleons = 1.0;
    if (energy_unit.family == "E" && energy_unit.code.ends_with("/A")) {
      const std::string_view base = energy_unit.code.substr(0, energy_unit.code.size() - 2);
      const auto per_nucleus = dictionary::find(dictionary::units, base);
      if (!per_nucleus) fail(energy->table->line, "unit '" + energy->unit() + "' is not read");
      energy_unit = *per_nucleus;
      nucleons = code.projectile.A;
      notes.push_back("energy in " + energy->unit() +
                      " times A = " + std::to_string(code.projectile.A));
    }
    if (energy_unit.family != "E" || std::isnan(energy_unit.factor)) {
      fail(energy->table->line, "the energy's unit '" + energy->unit() + "' is not an energy");
    }
    const double energy_factor = energy_unit.factor / eV_per_MeV * nucleons;
    const double A_P = code.projectile.A, A_T = code.target.A;
    const bool lab = energy->role == Role::LabEnergy;
    if (lab) {
      notes.push_back("energy " + energy->heading() + " (laboratory) to c.m.: E * " +
                      std::to_string(code.target.A) + "/(" + std::to_string(code.projectile.A) +
                      " + " + std::to_string(code.target.A) + ")");
    } else {
      notes.push_back("energy EN-CM as given");
    }

    // Uncertainties: ERR-T where each point has it, or in COMMON without any per-point
    // component; else the quadrature sum of every component given.
    std::vector<ErrorComponent> errors;
    for (const Column& column : columns) {
      if (column.role != Role::TotalError && column.role != Role::PartialError) continue;
      const dictionary::Unit unit = unit_of(column);
      if (unit.code != "PER-CENT" &&
          (unit.family != sigma_unit.family || std::isnan(unit.factor))) {
        fail(column.table->line, "the uncertainty " + textio::escaped(column.heading()) + " in '" +
                                     textio::escaped(column.unit()) +
                                     "' is neither a cross section nor PER-CENT");
      }
      if (column.side == ' ') {
        errors.push_back({&column, nullptr});
      } else if (column.side == '+') {
        const Column* lower = lower_side(columns, column);
        if (lower == nullptr) {
          fail(column.table->line, textio::escaped(column.heading()) + " without -" +
                                       textio::escaped(column.heading().substr(1)));
        }
        errors.push_back({&column, lower});
      }
    }
    for (const Column& column : columns) {
      if (column.side != '-') continue;
      const bool paired = std::any_of(errors.begin(), errors.end(),
                                      [&](const ErrorComponent& e) { return e.lower == &column; });
      if (!paired) {
        fail(column.table->line, textio::escaped(column.heading()) + " without +" +
                                     textio::escaped(column.heading().substr(1)));
      }
    }
    std::optional<ErrorComponent> total;
    bool per_point_error = false;
    for (const ErrorComponent& component : errors) {
      const Column& column = *component.column;
      per_point_error = per_point_error || !column.is_common;
      if (column.role == Role::TotalError) {
        if (total && total->column->is_common == column.is_common) {
          fail(column.table->line, "two ERR-T columns for one reaction");
        }
        if (!total || !column.is_common) total = component;
      }
    }
    if (total && (!total->column->is_common || !per_point_error)) errors = {*total};
    if (!errors.empty()) {
      std::string what = errors.size() == 1 ? "uncertainty " : "uncertainty: quadrature sum of ";
      for (std::size_t k = 0; k < errors.size(); ++k) {
        const Column& column = *errors[k].column;
        what +=
            (k > 0 ? ", " : "") + column.heading() +
            (errors[k].lower != nullptr ? "/" + errors[k].lower->heading() + " (the larger)" : "") +
            (column.is_common ? " (COMMON)" : "") +
            (column.unit() == "PER-CENT" ? " in PER-CENT" : "");
      }
      notes.push_back(what);
    } else {
      notes.push_back("no uncertainty given");
    }

    const Table& data = *subentry_.data;
    std::vector<MeasuredPoint> points;
    std::size_t dropped = 0;
    for (std::size_t row = 0; row < data.rows.size(); ++row) {
      const std::optional<double> s = value(*sigma, row);
      if (!s || !(*s > 0.0)) {
        ++dropped;
        continue;
      }
      const std::optional<double> e = value(*energy, row);
      if (!e) fail(data.row_lines[row], "no incident energy (" + energy->heading() + ")");
      MeasuredPoint point;
      const double E = *e * energy_factor;
      point.E = lab ? E * A_T / (A_P + A_T) : E;
      point.sigma = *s * sigma_factor;
      double sum = 0.0;
      bool any = false;
      for (const ErrorComponent& component : errors) {
        const std::optional<double> mb = uncertainty_mb(component, row, point.sigma);
        if (!mb) continue;
        sum += std::pow(*mb, 2);
        any = true;
      }
      point.dsigma = any ? std::sqrt(sum) : not_a_number;
      points.push_back(point);
    }
    if (dropped > 0) {
      notes.push_back(std::to_string(dropped) +
                      " row(s) without a positive cross section left out");
    }
    if (points.size() < min_points) return "fewer than 3 points";
    if (energy->is_common) {
      fail(energy->table->line, "every point at the one energy " +
                                    textio::escaped(energy->heading()) +
                                    " of COMMON: the points differ in something the reader "
                                    "does not read");
    }
    std::stable_sort(points.begin(), points.end(),
                     [](const MeasuredPoint& a, const MeasuredPoint& b) { return a.E < b.E; });

    Measurement& measurement = result.measurement;
    measurement.name =
        nuclide_name(code.projectile) + "_" + nuclide_name(code.target) + "__" + subentry_.id;
    measurement.reaction = Reaction{A_P, static_cast<double>(code.projectile.Z), A_T,
                                    static_cast<double>(code.target.Z)};
    measurement.observable = code.process == "FUS" ? "fusion (FUS)" : "fission (F)";
    measurement.energy = lab ? "c.m. (converted from lab with mass numbers)" : "c.m. as given";
    measurement.sources.push_back(
        "EXFOR " + subentry_.id + " (entry " + entry_.id + ", subentry " +
        subentry_.id.substr(std::min<std::size_t>(5, subentry_.id.size())) +
        "), IAEA Nuclear Data Section, CC BY 4.0");
    measurement.points = std::move(points);
    return result;
  }

  const Entry& entry_;
  const Subentry& subentry_;
  const Subentry* first_;
  Place place_;
};

// A subentry the reader does not take, and why: passed over, being data of another kind,
// or refused, holding what the reader cannot interpret or does not trust (`why` then says
// where, as a refusal does).
struct NotUsable {
  std::string subentry;
  std::string why;
  bool refused = false;
};

struct EntryReading {
  std::vector<ExforSubentry> usable;
  std::vector<NotUsable> not_usable;
};

// Another subentry of the entry with the number of `subentry`, if any.
const Subentry* same_number(const Entry& entry, const Subentry& subentry) {
  for (const Subentry& other : entry.subentries) {
    if (&other != &subentry && other.id == subentry.id) return &other;
  }
  return nullptr;
}

EntryReading read_entry(const Entry& entry) {
  EntryReading reading;
  const auto [reference, authors] = reference_of(entry);
  const std::string year = year_of(reference);
  const Subentry* first = entry.subentries.empty() ? nullptr : &entry.subentries.front();
  for (const Subentry& subentry : entry.subentries) {
    if (&subentry == first) continue;
    if (subentry.refusal) {
      reading.not_usable.push_back({subentry.id, *subentry.refusal, true});
      continue;
    }
    // Which of two subentries of one number a comparison names cannot be told.
    if (const Subentry* other = same_number(entry, subentry)) {
      const Place place{entry.file, entry.id, subentry.id, subentry.line};
      reading.not_usable.push_back(
          {subentry.id,
           measured::exfor::located(place, "the subentry at line " + std::to_string(other->line) +
                                               " has the same number"),
           true});
      continue;
    }
    std::variant<std::vector<ExforSubentry>, std::string> read;
    try {
      read = SubentryReader(entry, subentry, first).read();
    } catch (const measured::exfor::Refusal& refusal) {
      reading.not_usable.push_back({subentry.id, refusal.located(), true});
      continue;
    }
    if (const std::string* why = std::get_if<std::string>(&read)) {
      reading.not_usable.push_back({subentry.id, *why, false});
      continue;
    }
    for (ExforSubentry& usable : std::get<std::vector<ExforSubentry>>(read)) {
      usable.reference = reference;
      usable.authors = authors;
      usable.measurement.references.push_back(reference + " ; " + authors +
                                              (year.empty() ? "" : " (" + year + ")"));
      reading.usable.push_back(std::move(usable));
    }
  }
  return reading;
}

std::string file_text(const std::string& path, std::string& name) {
  textio::InputChannel channel = textio::InputChannel::open_existing_file(textio::unit::measured, path);
  name = channel.file_name();
  std::string text;
  while (const std::optional<std::string_view> line = channel.next_record()) {
    text += *line;
    text += '\n';
  }
  return text;
}

}  // namespace

ExforEntry parse_exfor(std::string_view text, const std::string& name) {
  EntryReading reading = read_entry(measured::exfor::parse_entry(text, name));
  ExforEntry entry;
  entry.usable = std::move(reading.usable);
  for (const NotUsable& left_out : reading.not_usable) {
    if (!left_out.refused) continue;
    entry.warnings.push_back({std::string(code_of(WarningCode::SubentryLeftOut)),
                              left_out.why + "; the subentry is left out"});
  }
  return entry;
}

ExforEntry read_exfor(const std::string& path) {
  std::string name;
  const std::string text = file_text(path, name);
  return parse_exfor(text, name);
}

Measurement read_exfor_measurement(const std::string& path, const std::string& subentry) {
  std::string name;
  const std::string text = file_text(path, name);
  const Entry entry = measured::exfor::parse_entry(text, name);
  EntryReading reading = read_entry(entry);
  for (ExforSubentry& usable : reading.usable) {
    if (usable.subentry == subentry) return std::move(usable.measurement);
  }
  for (const NotUsable& left_out : reading.not_usable) {
    // "D1041005.2" names a reaction of subentry D1041005.
    if (subentry != left_out.subentry && !subentry.starts_with(left_out.subentry + ".")) continue;
    if (left_out.refused) throw measured::exfor::Refusal(left_out.why);
    measured::exfor::refuse({name, entry.id, left_out.subentry, 0},
                            "not a usable cross section: " + left_out.why);
  }
  measured::exfor::refuse(
      {name, entry.id, "", 0},
      "no such usable subentry " + textio::quoted_excerpt(subentry) + " in the entry");
}

}  // namespace capture
