// Fuzz target: the nuclide table read once and served from memory against the table
// file read record by record, as a console run once read it: the load of the first
// 10000 records and three partner lookups must give the same grid, the same records
// and the same failures, diagnostic for diagnostic.

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "core/table_data.h"
#include "fuzz_tables.h"
#include "nuclide/nuclide_table.h"
#include "nuclide/partner_lookup.h"
#include "scratch_files.h"
#include "textio/free_form_reader.h"
#include "textio/io_failure.h"

namespace {

using fuzzing::require;
using nuclide::NuclideRecord;

constexpr std::size_t max_block_size = 2048;

// What a step gave: a record (or none), or the diagnostic line it failed with.
using Outcome = std::variant<std::optional<NuclideRecord>, std::string>;

bool same(const Outcome& a, const Outcome& b) {
  if (a.index() != b.index()) return false;
  if (const auto* text = std::get_if<std::string>(&a)) return *text == std::get<std::string>(b);
  const auto& x = std::get<0>(a);
  const auto& y = std::get<0>(b);
  return x.has_value() == y.has_value() && (!x || std::memcmp(&*x, &*y, sizeof *x) == 0);
}

// The table file read as a console run once read it: one free-form read per record
// into a holder whose null items keep their values, a rewind after the load and after
// every scan.
class RecordByRecord {
 public:
  explicit RecordByRecord(const std::string& path)
      : table_(textio::InputChannel::open_file(1, path)), grid_(std::make_unique<nuclide::NuclideGrid>()) {}

  std::optional<std::string> load() {
    try {
      for (int i = 0; i < nuclide::loaded_record_count; ++i) {
        read();
        nuclide::add_to_grid(holder_, *grid_);
      }
      table_.rewind();
    } catch (const capture::Error& failure) {
      return failure.what();
    }
    return std::nullopt;
  }

  Outcome find(double A, double Z) {
    try {
      std::optional<NuclideRecord> match;
      while (!table_.at_end_of_file()) {
        read();
        if (nuclide::is_nuclide(holder_, A, Z)) {
          match = holder_;
          break;
        }
      }
      table_.rewind();
      return match;
    } catch (const capture::Error& failure) {
      return std::string(failure.what());
    }
  }

  const NuclideRecord& holder() const { return holder_; }
  const nuclide::NuclideGrid& grid() const { return *grid_; }

 private:
  void read() {
    std::array<double, 5> items{holder_.A, holder_.Z, holder_.MassExcess, holder_.BetaA,
                                holder_.BetaB};
    textio::read_free_form(table_, items);
    holder_ = {items[0], items[1], items[2], items[3], items[4]};
  }

  textio::InputChannel table_;
  NuclideRecord holder_;
  std::unique_ptr<nuclide::NuclideGrid> grid_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  FuzzedDataProvider data(bytes, size);
  const int shape = data.ConsumeIntegralInRange(0, 3);
  std::array<double, 4> keys{};
  for (double& key : keys) key = data.ConsumeIntegralInRange(-1, 300) * (data.ConsumeBool() ? 1.0 : 0.5);
  static std::string text;
  fuzzing::table_text(shape, data.ConsumeRandomLengthString(max_block_size), text);
  const std::string path = fuzzing::scratch_directory() + "/WS4_Beta4.txt";
  fuzzing::write_whole_file(path, text);

  RecordByRecord file(path);
  const std::optional<std::string> load_failure = file.load();
  std::unique_ptr<capture::detail::TableData> once;
  try {
    once = std::make_unique<capture::detail::TableData>(
        textio::InputChannel::from_text(1, path, text));
  } catch (const capture::Error& failure) {
    require(load_failure && *load_failure == failure.what(), "the loads fail differently");
    return 0;
  }
  require(!load_failure, "only the record-by-record load fails");
  require(std::memcmp(&once->loaded_holder(), &file.holder(), sizeof(NuclideRecord)) == 0,
          "the loads leave different records");
  nuclide::NeighbourDifferenceGrid differences;
  nuclide::build_neighbour_differences(file.grid(), differences);
  require(std::memcmp(&differences, &once->differences(), sizeof differences) == 0,
          "the loads give different neighbour differences");

  NuclideRecord holder = once->loaded_holder();
  const std::array<std::array<double, 2>, 3> lookups{
      {{keys[0], keys[1]}, {keys[2], keys[3]}, {keys[0] + keys[2], keys[1] + keys[3]}}};
  for (const auto& [A, Z] : lookups) {
    Outcome served;
    try {
      served = once->find(A, Z, holder);
    } catch (const capture::Error& failure) {
      served = std::string(failure.what());
    }
    require(same(served, file.find(A, Z)), "a lookup differs");
    if (std::holds_alternative<std::string>(served)) break;  // the run ends here
  }
  return 0;
}
