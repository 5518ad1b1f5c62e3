/*
 * Gathers the warnings of one run while compute proceeds and assembles them once it ends.
 * RunWarnings records reaction-number warnings when it is built, then the table lookups, the scan
 * and distribution counts, and each energy through EnergyWarnings. warnings() builds the final
 * list in a fixed order from what was recorded and the final Barrier, and it can be called again.
 * EnergyWarnings keeps only counts and extremes, so its memory does not grow with the number of
 * energies, and chosen_energy_warnings reuses it for energies computed outside a run.
 */
#include "core/run_warnings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <utility>

#include "capture/energies.h"
#include "core/output_files.h"
#include "nuclide/whole_number.h"
#include "textio/shortest_number.h"

namespace capture::detail {
namespace {

// A computed number as the report would show it: `decimals` places, or the spelling of
// a value without digits.
std::string reported(double x, int decimals) {
  // NaN and the infinities get fixed words instead of whatever printf spells for them.
  if (std::isnan(x)) return "NaN";
  if (std::isinf(x)) return x > 0 ? "Infinity" : "-Infinity";
  char text[64];
  // reported(-0.456, 2) gives "-0.46"; the text is cut to fit the buffer.
  std::snprintf(text, sizeof text, "%.*f", decimals, x);
  return text;
}

// A number of the reaction exactly as given.
std::string given(double x) {
  return textio::shortest_number(x);
}

std::string nucleus(double A, double Z) {
  return "(A = " + given(A) + ", Z = " + given(Z) + ")";
}

// A warning of `code` whose message is `parts` one after the other.
Warning warning(WarningCode code, std::initializer_list<std::string_view> parts) {
  Warning w{std::string(code_of(code)), {}};
  for (const std::string_view part : parts) w.message += part;
  return w;
}

constexpr std::string_view check_the_reaction = "check the reaction, entered as A1 Z1 A2 Z2";
constexpr std::string_view not_physical =
    " are not physical; do not use the results of this reaction";

void add_partner_warnings(std::vector<Warning>& out, std::string_view role,
                          const std::string& index, double A, double Z) {
  // Index "1" gives the names A1 and Z1, matching the order A1 Z1 A2 Z2 in which a reaction is
  // entered.
  const std::string A_name = "A" + index, Z_name = "Z" + index;
  for (const auto& [name, value] : {std::pair{A_name, A}, std::pair{Z_name, Z}}) {
    // A and Z are checked on their own, so one partner can give two not-whole warnings.
    if (nuclide::is_whole(value)) continue;
    out.push_back(
        warning(WarningCode::NotWhole,
                {name, " = ", given(value), " is not a whole number: the records name the ", role,
                 " by its whole part while the calculation uses the "
                 "number as given; give whole mass and proton numbers"}));
  }
  // The checks are independent: A = 0.5 with Z = -1 gives a not-whole, a negative-Z and a
  // mass-below-one warning, but no Z-above-A warning.
  if (Z < 0) {
    out.push_back(warning(WarningCode::NegativeZ,
                          {Z_name, " = ", given(Z), " is below 0: a proton number is 0 or more; ",
                           check_the_reaction}));
  }
  if (A < 1) {
    out.push_back(
        warning(WarningCode::MassBelowOne,
                {A_name, " = ", given(A), " is below 1: a nucleus has at least one nucleon; ",
                 check_the_reaction}));
  }
  // For example Z = 96 with A = 20 points to a pair entered swapped.
  if (Z > A) {
    out.push_back(warning(WarningCode::ZAboveA,
                          {Z_name, " = ", given(Z), " is above ", A_name, " = ", given(A),
                           ": a nucleus has no more protons than nucleons; are A "
                           "and Z swapped? ",
                           check_the_reaction}));
  }
}

Warning missing_nuclide(const std::string& who, std::string_view what_is_zero,
                        const std::string& table_name) {
  return warning(WarningCode::MissingNuclide,
                 {who, " is not in the nuclide table ", table_name, ": ", what_is_zero,
                  " taken as 0, so Qvalue, E*, W1 and the cross sections are not physical; add "
                  "it to the table or use a table that has it"});
}

Warning liquid_drop_mass(const std::string& who, const std::string& table_name) {
  return warning(
      WarningCode::ModelMass,
      {who, " takes its mass excess from a liquid-drop extension of the nuclide table ", table_name,
       ", which can be off by many MeV this far from stability: Qvalue, "
       "E*, W1 and the cross sections are rough estimates; use a table with a "
       "measured or better model mass for it"});
}

// "N of M <what>": how many of a file's values are not finite.
std::string count_of(std::int64_t count, std::int64_t total) {
  return std::to_string(count) + " of " + std::to_string(total);
}

// "W1 = NaN, E* = Infinity" for the numbers of the report that are not finite; empty when
// all are. A complete run's in the report's order; after a shallow pocket, those the radial
// scan found, in the order of the Barrier's members.
std::string non_finite_in_report(const Barrier& b, bool complete) {
  // Fields with report_place 0 are not in the report and are never listed.
  std::vector<const BarrierField*> fields;
  for (const BarrierField& field : barrier_fields) {
    if (field.report_place > 0 && (complete || field.from_scan)) fields.push_back(&field);
  }
  // Only a complete run is reordered by report place; after a shallow pocket the fields keep the
  // order of barrier_fields.
  if (complete) {
    std::ranges::sort(fields, {}, [](const BarrierField* field) { return field->report_place; });
  }
  std::string list;
  for (const BarrierField* field : fields) {
    // field->value is a pointer to a Barrier member, read here from b.
    const double value = b.*field->value;
    if (std::isfinite(value)) continue;
    if (!list.empty()) list += ", ";
    list += field->label;
    // Only non-finite values reach here, so the zero decimals never show: the value reads NaN,
    // Infinity or -Infinity.
    list += " = " + reported(value, 0);
  }
  return list;
}

}  // namespace

RunWarnings::RunWarnings(const Reaction& reaction, bool name_files)
    : reaction_(reaction), name_files_(name_files) {
  // Reaction-number warnings come first in every list, the projectile's before the target's.
  add_partner_warnings(reaction_warnings_, "projectile", "1", reaction.A1, reaction.Z1);
  add_partner_warnings(reaction_warnings_, "target", "2", reaction.A2, reaction.Z2);
}

void RunWarnings::scan(bool barrier_found, bool pocket_found,
                       std::span<const PotentialPoint> points) {
  barrier_found_ = barrier_found;
  pocket_found_ = pocket_found;
  // Only counts are kept: a point is non-finite when either r or V is.
  potential_points_ = static_cast<std::int64_t>(points.size());
  for (const PotentialPoint& point : points) {
    if (!std::isfinite(point.r) || !std::isfinite(point.V)) ++non_finite_potential_;
  }
}

void RunWarnings::lookups(const LookupsFound& found, const std::string& table_name) {
  const Reaction& r = reaction_;
  // The partners lose both mass excess and deformation, the compound nucleus only its mass excess.
  constexpr std::string_view partner_data = "its mass excess and deformation are";
  // The warnings join reaction_warnings_ in the order first, second, compound, so they follow the
  // reaction-number warnings in every list.
  if (!found.first) {
    reaction_warnings_.push_back(
        missing_nuclide("the projectile " + nucleus(r.A1, r.Z1), partner_data, table_name));
  }
  if (!found.second) {
    reaction_warnings_.push_back(
        missing_nuclide("the target " + nucleus(r.A2, r.Z2), partner_data, table_name));
  }
  if (!found.compound) {
    reaction_warnings_.push_back(
        missing_nuclide("the compound nucleus " + nucleus(r.A1 + r.A2, r.Z1 + r.Z2),
                        "its mass excess is", table_name));
  }
}

void RunWarnings::liquid_drop_masses(const LookupsFound& extension, const std::string& table_name) {
  const Reaction& r = reaction_;
  // A nuclide the table lacks gets no liquid-drop warning, since look_up_partners only flags
  // records that were found.
  if (extension.first) {
    reaction_warnings_.push_back(
        liquid_drop_mass("the projectile " + nucleus(r.A1, r.Z1), table_name));
  }
  if (extension.second) {
    reaction_warnings_.push_back(liquid_drop_mass("the target " + nucleus(r.A2, r.Z2), table_name));
  }
  if (extension.compound) {
    reaction_warnings_.push_back(
        liquid_drop_mass("the compound nucleus " + nucleus(r.A1 + r.A2, r.Z1 + r.Z2), table_name));
  }
}

void RunWarnings::distribution(std::span<const DistributionPoint> points) {
  distribution_points_ = static_cast<std::int64_t>(points.size());
  for (const DistributionPoint& point : points) {
    // A point counts once when its B or D is not finite.
    if (!std::isfinite(point.B) || !std::isfinite(point.D)) ++non_finite_distribution_;
  }
}

void RunWarnings::energy(const EnergyPoint& point) {
  energies_.energy(point);
}

void EnergyWarnings::energy(const EnergyPoint& point) {
  ++energies_;
  // Keeps the lowest energy at or below 0: energies 0.5, -1, -3 leave lowest_ at -3, and positive
  // energies never set it.
  if (point.E <= 0 && (!not_positive_ || point.E < lowest_)) {
    not_positive_ = true;
    lowest_ = point.E;
  }
  bool finite = std::isfinite(point.E) && std::isfinite(point.sigma);
  // A point is non-finite when E, sigma or any of its first wave_count transmissions is; only the
  // first such E is kept, together with a count.
  for (int L = 0; L < point.wave_count; ++L) {
    finite = finite && std::isfinite(point.T[static_cast<std::size_t>(L)]);
  }
  if (finite) return;
  if (non_finite_ == 0) first_non_finite_E_ = point.E;
  ++non_finite_;
}

void EnergyWarnings::not_positive(std::vector<Warning>& out, std::string_view lowest_is) const {
  // lowest_is begins the sentence, so each caller chooses how the energy is introduced.
  if (!not_positive_) return;
  out.push_back(warning(WarningCode::EnergyNotPositive,
                        {lowest_is, reported(lowest_, 2),
                         " MeV: cross sections at E <= 0 are not physical; use only the "
                         "energies above 0"}));
}

void EnergyWarnings::non_finite(std::vector<Warning>& out, std::string_view of_what,
                                std::string_view where) const {
  if (non_finite_ == 0) return;
  // With 3 non-finite energies out of 200, the message reads "at 3 of 200 energies".
  out.push_back(warning(WarningCode::NonFinite,
                        {"the cross section or a transmission is not finite at ",
                         count_of(non_finite_, energies_), " energies", of_what,
                         ", the first at E = ",
                         reported(first_non_finite_E_, 2), " MeV", where,
                         ": do not use those energies"}));
}

std::string RunWarnings::written_to(std::initializer_list<FileId> files) const {
  // With name_files set, {potential} gives " (Potential.DAT)" and {sigma, transmission} gives "
  // (sigma_cap.DAT, T.dat)"; without it the text is empty.
  if (!name_files_) return {};
  std::string names;
  for (const FileId file : files) {
    names += names.empty() ? " (" : ", ";
    names += output_file(file).name;
  }
  return names + ")";
}

std::vector<Warning> RunWarnings::warnings(End end, const Barrier& b) const {
  // The recorded warnings are copied, so the method stays const and gives the same list each time
  // it is called.
  std::vector<Warning> out = reaction_warnings_;
  // The order of the checks below is the order of the returned list.
  if (!barrier_found_) {
    out.push_back(warning(WarningCode::NoBarrier,
                          {"no barrier found beyond the touching radius (B0 = 0): the potential "
                           "there never rises above 0 MeV, so B0 and all that follows from it",
                           not_physical}));
  }
  if (!pocket_found_) {
    out.push_back(warning(WarningCode::NoPocket,
                          {"no capture pocket found at or inside the touching radius: Vpocket "
                           "stays at its start value of 500 MeV, so the pocket depth Bcap and all "
                           "that follows from it",
                           not_physical}));
  }
  const bool complete = end == End::Complete;
  // Energy warnings need the energies, which only a complete run has computed.
  if (complete) energies_.not_positive(out, "the energy grid starts at E = ");
  // A NaN E* is not below 0, so it is left to the check of non-finite report values below.
  if (complete && b.Estar < 0) {
    out.push_back(warning(WarningCode::NegativeEstar,
                          {"E* = B0 + Qvalue = ", reported(b.Estar, 3),
                           " MeV is below 0: the compound nucleus cannot form at the barrier; "
                           "check the mass excesses of the partners and the compound nucleus in "
                           "the nuclide table"}));
  }
  const std::string report = non_finite_in_report(b, complete);
  if (!report.empty()) {
    out.push_back(warning(WarningCode::NonFinite,
                          {"the report holds values that are not finite (", report,
                           "): the results that follow from them are not physical; check the "
                           "reaction and the nuclide table"}));
  }
  // The potential is written in every run, so its warning needs no energies.
  if (non_finite_potential_ > 0) {
    out.push_back(warning(
        WarningCode::NonFinite,
        {"the potential is not finite at ", count_of(non_finite_potential_, potential_points_),
         " distances", written_to({FileId::potential}),
         ": the barrier, the pocket and all that "
         "follows from them are not physical; check the reaction"}));
  }
  // The distribution is written with the first energy, so only a run with energies shows it.
  if (non_finite_distribution_ > 0 && energies_.count() > 0) {
    out.push_back(
        warning(WarningCode::NonFinite, {"the barrier distribution is not finite at ",
                                         count_of(non_finite_distribution_, distribution_points_),
                                         " points", written_to({FileId::distribution}),
                                         ": the cross sections are not physical; check the "
                                         "reaction and the nuclide table"}));
  }
  // Without file names the message speaks of the computed excitation function instead of naming
  // the files.
  energies_.non_finite(out, name_files_ ? "" : " of the computed excitation function",
                       written_to({FileId::sigma, FileId::transmission}));
  return out;
}

}  // namespace capture::detail

namespace capture {

// Reuses EnergyWarnings for energies computed outside a run: the wording speaks of chosen energies
// and names no files.
std::vector<Warning> chosen_energy_warnings(std::span<const EnergyPoint> points) {
  detail::EnergyWarnings energies;
  for (const EnergyPoint& point : points) energies.energy(point);
  std::vector<Warning> out;
  energies.not_positive(out, "the lowest of the chosen energies is E = ");
  energies.non_finite(out, "", "");
  return out;
}

}  // namespace capture
