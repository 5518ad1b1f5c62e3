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

  // What a nuclide's record gives a computation.
  struct Record {
    double mass_excess = 0.0;  // MeV
    double beta2 = 0.0;        // BetaA
    double beta4 = 0.0;        // BetaB
    // The record carries the mark of a liquid-drop extension: its mass is a rough
    // estimate, and a reaction with it warns (model-mass).
    bool liquid_drop = false;
  };
  // The record of (A, Z), the first from the start of the table as a partner lookup finds
  // it; none where the table has no such record. A malformed record before it fails with
  // its diagnostic, as the lookup would.
  std::optional<Record> record(double A, double Z) const;

  // Values that take the place of a record's; one left empty keeps the record's own.
  struct Override {
    std::optional<double> mass_excess;  // MeV
    std::optional<double> beta2;
    std::optional<double> beta4;
  };
  // A table of its own in which the record of (A, Z) that record() finds holds `values`:
  // the table this one's text would be with those numbers written into that record, so
  // that the load of the first 10000 records, and with it the neighbour differences, sees
  // them too, and a later record whose item is null takes them as it would from the text.
  // The record keeps its liquid-drop mark. This table is not changed. Fails with
  // std::invalid_argument where the table has no record of (A, Z) or a value is not
  // finite (no table can hold one), and as record() does.
  NuclideTable with_record(double A, double Z, const Override& values) const;

  // The library's own view of the table.
  explicit NuclideTable(std::shared_ptr<const detail::TableData> data);
  const detail::TableData& data() const { return *data_; }

 private:
  std::shared_ptr<const detail::TableData> data_;
};

}  // namespace capture
