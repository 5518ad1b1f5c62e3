#include "capture/nuclide_table.h"

#include <optional>
#include <string>
#include <utility>

#include "core/table_channel.h"
#include "core/table_data.h"
#include "textio/channel_file.h"
#include "textio/io_failure.h"
#include "textio/registry.h"
#include "textio/regular_file.h"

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

std::string NuclideTable::read_text(const std::string& path) {
  const std::string full = textio::full_path(path);
  std::optional<std::string> text = textio::read_bounded_file(full, textio::unit::table);
  if (!text) throw textio::IoFailure(textio::Diagnostic::OpenFailure, textio::unit::table, full);
  return std::move(*text);
}

std::optional<NuclideTable::Deformations> NuclideTable::deformations(double A, double Z) const {
  nuclide::NuclideRecord holder = data_->loaded_holder();
  const auto record = data_->find(A, Z, holder);
  if (!record) return std::nullopt;
  return Deformations{record->BetaA, record->BetaB};
}

const std::string& NuclideTable::name() const {
  return data_->name();
}

}  // namespace capture
