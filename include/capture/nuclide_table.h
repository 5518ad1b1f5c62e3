#pragma once
// The nuclide table: one record per nuclide, "A Z MassExcess BetaA BetaB", read by the
// free-form rules of the console program.

#include <memory>
#include <optional>
#include <string>

namespace capture {

namespace detail {
class TableData;
}

// A table read once and shared: copies are cheap and share the data, and any number
// of threads may compute reactions with one table at the same time.
//
// Loading reads the table's first 10000 records into the nuclide grid, as the console
// program does before its prompt; a table shorter than that, or a malformed record
// among them, fails at once with the diagnostic a console run gives. A malformed
// record further on fails only a computation whose partner lookup reaches it, again
// exactly as a console run would.
class NuclideTable {
 public:
  // The table file at `path` (relative to the working directory, or absolute). A file
  // that cannot be read fails with diagnostic 9 or 30, unlike the console program,
  // which would create it empty.
  static NuclideTable from_file(const std::string& path);

  // A table held in memory; `name` stands for its file in diagnostics.
  static NuclideTable from_text(std::string text, std::string name = "(nuclide table)");

  // The text of the table file at `path`, for a caller that changes some of its records
  // and makes tables of them with from_text. Each record is bounded as from_file and the
  // console run bound the table's: one longer than 1 MiB fails with diagnostic 66 once
  // that much of it was read. A missing file fails with 30; a pipe is read once.
  static std::string read_text(const std::string& path);

  // The name diagnostics give the table: the file's full path, or the name given.
  const std::string& name() const;

  // The quadrupole and hexadecapole deformations of a nuclide's record (BetaA, BetaB).
  struct Deformations {
    double beta2 = 0.0;
    double beta4 = 0.0;
  };
  // Those of the record of (A, Z), found as a partner lookup finds it; none where the
  // table has no such record.
  std::optional<Deformations> deformations(double A, double Z) const;

  // The library's own view of the table.
  explicit NuclideTable(std::shared_ptr<const detail::TableData> data);
  const detail::TableData& data() const { return *data_; }

 private:
  std::shared_ptr<const detail::TableData> data_;
};

}  // namespace capture
