#pragma once
// The nuclide table as a computation sees it: read once, then served to the load of the
// nuclide grid and to every partner lookup as if the file were read record by record.

#include <array>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory_resource>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "capture/nuclide_table.h"
#include "core/huge_page_block.h"
#include "nuclide/nuclide_grid.h"
#include "nuclide/nuclide_record.h"
#include "textio/input_channel.h"

namespace capture::detail {

// One free-form read of a table record: the values it assigned. A null item assigns
// nothing, and its field keeps the value of the record read before.
struct TableRead {
  std::array<double, 5> values{};
  std::uint8_t assigned = 0;  // bit i: values[i] was read
};

class TableData {
 public:
  // Reads every record of `table` and loads the first 10000 into the nuclide grid, then
  // rewinds the table, as the console program does before its prompt. A failed read
  // among the first 10000 fails here with its diagnostic; one further on is kept for
  // the lookup that reaches it.
  explicit TableData(textio::InputChannel table);

  // `base` with the read at `index` holding the values `values` gives, loaded again: the
  // table its text would be with those numbers written into that record. The marks stay.
  TableData(const TableData& base, std::size_t index, const NuclideTable::Override& values);

  const std::string& name() const { return name_; }
  const nuclide::NeighbourDifferenceGrid& differences() const { return *differences_; }

  // The record the load left behind: the lookups of a reaction start from a copy of it.
  const nuclide::NuclideRecord& loaded_holder() const { return loaded_holder_; }

  // The first record from the start of the table whose A and Z equal the keys exactly,
  // each record read into `holder`; none when the table ends first. Fails with the
  // diagnostic of a record that cannot be read before a match.
  std::optional<nuclide::NuclideRecord> find(double A, double Z,
                                             nuclide::NuclideRecord& holder) const;
  // The same search: the index of the read that matched.
  std::optional<std::size_t> find_index(double A, double Z, nuclide::NuclideRecord& holder) const;

  // Whether the record of A and Z carries the mark of a liquid-drop extension, which
  // make_nuclide_table puts after the five numbers and the reads skip. A table without
  // marks has none.
  bool liquid_drop_extension(double A, double Z) const {
    return liquid_drop_extensions_.contains({A, Z});
  }

 private:
  // Fills the nuclide grid from the first 10000 reads, leaving loaded_holder_ as the load
  // does, and derives the neighbour differences; fails as the read behind the reads did
  // when there are fewer.
  void load();

  // The records, the grids and the marks, filled once: one huge page where the system
  // has them.
  HugePageBlock memory_;
  std::string name_;
  std::pmr::vector<TableRead> reads_{&memory_};
  // What ended the reads: the end of the table, or `failure_` of the read behind them.
  bool at_end_of_file_ = false;
  std::exception_ptr failure_;
  nuclide::NuclideRecord loaded_holder_;
  std::pmr::set<std::pair<double, double>> liquid_drop_extensions_{&memory_};
  nuclide::NeighbourDifferenceGrid* differences_ = nullptr;  // in memory_
};

}  // namespace capture::detail
