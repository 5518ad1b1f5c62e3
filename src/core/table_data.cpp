#include "core/table_data.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <string_view>
#include <type_traits>

#include "capture/error.h"
#include "nuclide/nuclide_table.h"
#include "nuclide/partner_lookup.h"
#include "textio/field_number.h"
#include "textio/free_form_reader.h"
#include "textio/trimmed.h"

namespace capture::detail {
namespace {

// The reader never yields a not-a-number, so this one marks a field the read left alone.
const double unassigned = std::numeric_limits<double>::signaling_NaN();

constexpr std::size_t usual_record_count = 16384;
static_assert(usual_record_count * sizeof(TableRead) + sizeof(nuclide::NuclideGrid) +
                      sizeof(nuclide::NeighbourDifferenceGrid) <=
                  HugePageBlock::size,
              "a usual table and its grids fit in one block");
// The grids are left in the block, never destroyed.
static_assert(std::is_trivially_destructible_v<nuclide::NuclideGrid> &&
              std::is_trivially_destructible_v<nuclide::NeighbourDifferenceGrid>);

bool is_unassigned(double value) {
  return std::bit_cast<std::uint64_t>(value) == std::bit_cast<std::uint64_t>(unassigned);
}

TableRead read_record(textio::InputChannel& table) {
  TableRead read;
  read.values.fill(unassigned);
  textio::read_free_form(table, read.values);
  for (std::size_t i = 0; i < read.values.size(); ++i) {
    if (!is_unassigned(read.values[i])) read.assigned |= static_cast<std::uint8_t>(1u << i);
  }
  return read;
}

// The item make_nuclide_table writes after the five numbers of a liquid-drop extension.
constexpr std::string_view liquid_drop_mark = "liquid-drop";

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// The next blank-separated number of `text`, which it leaves behind it; none when the
// text holds no plain number there.
std::optional<double> next_number(std::string_view& text) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  const std::string_view word = text.substr(0, text.find_first_of(textio::blanks));
  const textio::FieldNumber<double> number = textio::field_number<double>(word);
  if (!number) return std::nullopt;
  text.remove_prefix(word.size());
  return number.value;
}

// Puts into `marked` A and Z of the records up to line `last_line` that end with the
// liquid-drop mark. The reads skip whatever follows a record's five numbers, so the marks
// take a pass of their own over the lines. A line that cannot be read ends the pass: it
// is no record the reads took, and the lookup that reaches it fails with its diagnostic.
void mark_liquid_drop_extensions(textio::InputChannel& table, std::uint64_t last_line,
                                 std::pmr::set<std::pair<double, double>>& marked) {
  try {
    while (table.line() <= last_line) {
      const std::optional<std::string_view> line = table.next_record();
      if (!line) break;
      std::string_view record = *line;
      while (!record.empty() && is_blank(record.back())) record.remove_suffix(1);
      if (!record.ends_with(liquid_drop_mark)) continue;
      record.remove_suffix(liquid_drop_mark.size());
      if (record.empty() || !is_blank(record.back())) continue;
      const std::optional<double> A = next_number(record);
      const std::optional<double> Z = A ? next_number(record) : std::nullopt;
      if (Z) marked.insert({*A, *Z});
    }
  } catch (const capture::Error&) {
    // The marks before that line stand.
  }
}

void apply(const TableRead& read, nuclide::NuclideRecord& holder) {
  double* const fields[] = {&holder.A, &holder.Z, &holder.MassExcess, &holder.BetaA, &holder.BetaB};
  for (std::size_t i = 0; i < read.values.size(); ++i) {
    if (read.assigned & (1u << i)) *fields[i] = read.values[i];
  }
}

}  // namespace

TableData::TableData(textio::InputChannel table)
    : name_(table.file_name()) {
  // Room for a whole table of the usual size at once: growing by copies would touch
  // twice the memory, and fresh pages cost more than the reading itself. The records and
  // both grids fit in memory_.
  reads_.reserve(usual_record_count);
  for (;;) {
    bool at_end = false;
    try {
      at_end = table.at_end_of_file();
      reads_.push_back(read_record(table));
    } catch (const capture::Error&) {
      at_end_of_file_ = at_end;
      failure_ = std::current_exception();
      break;
    }
  }
  const std::uint64_t last_line = table.line();
  load();
  table.rewind();
  mark_liquid_drop_extensions(table, last_line, liquid_drop_extensions_);
  table.rewind();
}

TableData::TableData(const TableData& base, std::size_t index, const NuclideTable::Override& values)
    : name_(base.name_), at_end_of_file_(base.at_end_of_file_), failure_(base.failure_) {
  reads_.assign(base.reads_.begin(), base.reads_.end());
  liquid_drop_extensions_.insert(base.liquid_drop_extensions_.begin(),
                                 base.liquid_drop_extensions_.end());
  TableRead& read = reads_.at(index);
  const std::optional<double> given[] = {values.mass_excess, values.beta2, values.beta4};
  for (std::size_t field = 0; field < std::size(given); ++field) {
    if (!given[field]) continue;
    read.values[2 + field] = *given[field];
    read.assigned |= static_cast<std::uint8_t>(1u << (2 + field));
  }
  load();
}

void TableData::load() {
  std::pmr::polymorphic_allocator<> allocator(&memory_);
  nuclide::NuclideGrid* const grid = allocator.new_object<nuclide::NuclideGrid>();
  for (std::size_t i = 0; i < nuclide::loaded_record_count; ++i) {
    if (i == reads_.size()) std::rethrow_exception(failure_);
    apply(reads_[i], loaded_holder_);
    nuclide::add_to_grid(loaded_holder_, *grid);
  }
  differences_ = allocator.new_object<nuclide::NeighbourDifferenceGrid>();
  nuclide::build_neighbour_differences(*grid, *differences_);
}

std::optional<nuclide::NuclideRecord> TableData::find(double A, double Z,
                                                      nuclide::NuclideRecord& holder) const {
  if (!find_index(A, Z, holder)) return std::nullopt;
  return holder;
}

std::optional<std::size_t> TableData::find_index(double A, double Z,
                                                 nuclide::NuclideRecord& holder) const {
  for (std::size_t i = 0; i < reads_.size(); ++i) {
    apply(reads_[i], holder);
    if (nuclide::is_nuclide(holder, A, Z)) return i;
  }
  if (!at_end_of_file_) std::rethrow_exception(failure_);
  return std::nullopt;
}

}  // namespace capture::detail
