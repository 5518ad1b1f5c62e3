/*
 * Puts NuclideTable in front of immutable TableData shared through a shared_ptr. Tables from a
 * file or from text both go through table_from_channel. Lookups by A and Z copy what they need out
 * of the shared data. A table is never changed in place: with_record builds a new table from this
 * one's data with one record overridden, and copies of a table keep sharing the same data.
 */
#include "capture/nuclide_table.h"

#include <cmath>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "core/table_channel.h"
#include "core/table_data.h"
#include "textio/registry.h"
#include "textio/shortest_number.h"

namespace capture {

NuclideTable::NuclideTable(std::shared_ptr<const detail::TableData> data)
    : data_(std::move(data)) {}

NuclideTable detail::table_from_channel(textio::InputChannel table) {
  return NuclideTable(std::make_shared<const TableData>(std::move(table)));
}

NuclideTable NuclideTable::from_file(const std::string& path) {
  return detail::table_from_channel(
      textio::InputChannel::open_existing_file(textio::unit::table, path));
}

NuclideTable NuclideTable::from_text(std::string text, std::string name) {
  return detail::table_from_channel(
      textio::InputChannel::from_text(textio::unit::table, std::move(name), std::move(text)));
}

std::optional<NuclideTable::Deformations> NuclideTable::deformations(double A, double Z) const {
  // A nuclide the table lacks gives nullopt here as well as in record.
  const std::optional<Record> found = record(A, Z);
  if (!found) return std::nullopt;
  return Deformations{found->beta2, found->beta4};
}

std::optional<NuclideTable::Record> NuclideTable::record(double A, double Z) const {
  // find works on a local copy of the loaded holder, so the shared data stays const across
  // lookups.
  nuclide::NuclideRecord holder = data_->loaded_holder();
  const auto found = data_->find(A, Z, holder);
  if (!found) return std::nullopt;
  // The record also says whether its mass comes from the liquid-drop extension, so callers can
  // tell model masses from table masses.
  return Record{found->MassExcess, found->BetaA, found->BetaB, data_->liquid_drop_extension(A, Z)};
}

NuclideTable NuclideTable::with_record(double A, double Z, const Override& values) const {
  // All three overrides are checked before the lookup, so a non-finite value is refused even for a
  // nuclide the table lacks.
  for (const std::optional<double>& value : {values.mass_excess, values.beta2, values.beta4}) {
    if (value && !std::isfinite(*value)) {
      throw std::invalid_argument("a nuclide table holds finite numbers only, not " +
                                  textio::shortest_number(*value));
    }
  }
  nuclide::NuclideRecord holder = data_->loaded_holder();
  const std::optional<std::size_t> index = data_->find_index(A, Z, holder);
  if (!index) {
    throw std::invalid_argument(data_->name() + " has no record of A = " +
                                textio::shortest_number(A) + ", Z = " + textio::shortest_number(Z));
  }
  // This table keeps its data; the new one is built from that data, the record's index and the
  // override values.
  return NuclideTable(std::make_shared<const detail::TableData>(*data_, *index, values));
}

const std::string& NuclideTable::name() const {
  return data_->name();
}

}  // namespace capture
