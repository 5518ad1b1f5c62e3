#pragma once
// The records of an EXFOR entry file (the X4 exchange format): subentries, the keywords
// of their BIB sections and their COMMON and DATA tables, as text with line numbers.
// What the fields mean is exfor_reader's business.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "capture/error.h"

namespace measured::exfor {

// Where a refusal points: file, entry, subentry and line (1-based; 0 for none).
struct Place {
  std::string file;
  std::string entry;
  std::string subentry;
  std::size_t line = 0;
};

// What the reader refuses: capture::Error 64 whose text ends with where and what,
// "file F, entry E, subentry S, line N: what", kept apart as well, so that a subentry can
// be left out with its reason while the others are read.
class Refusal : public capture::Error {
 public:
  explicit Refusal(const std::string& located);
  const std::string& located() const { return located_; }

 private:
  std::string located_;
};

// "file F, entry E, subentry S, line N: what", the entry and subentry escaped as the file
// gives them.
std::string located(const Place& place, const std::string& what);

// Throws the Refusal of `what` at `place`.
[[noreturn]] void refuse(const Place& place, const std::string& what);

// One BIB keyword and pointer (column 11) with its lines: the text of columns 12-66 of the
// keyword's line and of each continuation line after it.
struct BibRecord {
  std::string keyword;
  char pointer = ' ';
  std::vector<std::string_view> lines;
  std::size_t line = 0;
};

// A COMMON or DATA table: per column its heading, pointer and unit; per row its fields
// (blank-trimmed, empty where blank) and the line it starts on.
struct Table {
  std::vector<std::string> headings;
  std::vector<char> pointers;
  std::vector<std::string> units;
  std::vector<std::vector<std::string_view>> rows;
  std::vector<std::size_t> row_lines;
  std::size_t line = 0;
};

struct Subentry {
  std::string id;  // "O1950016"
  std::size_t line = 0;
  // Where and why its records cannot be read, when they cannot: the subentry is then left
  // out, and its records after the fault are passed over.
  std::optional<std::string> refusal;
  std::vector<BibRecord> bib;
  std::optional<Table> common;
  std::optional<Table> data;
};

struct Entry {
  std::string file;
  std::string id;                    // "O1950"
  std::vector<Subentry> subentries;  // in the order of the file, the first one (001) first
};

// The entry in `text`, whose lines it keeps views of; `file` names it in refusals. A fault
// in the records of a subentry after the first is that subentry's refusal; one before
// the first SUBENT or in the first subentry, whose BIB and COMMON every other takes, is
// the whole entry's (thrown).
Entry parse_entry(std::string_view text, const std::string& file);

// The number of an EXFOR field: "1.5", "-2.", "3.E-4", "3.0-4" (the exponent's E may be
// left out), "1.5D2"; none for any other text.
std::optional<double> field_number(std::string_view field);

}  // namespace measured::exfor
