/*
 * Splits the text of an EXFOR entry into lines and walks them once, gathering each SUBENT's BIB
 * records and its COMMON and DATA tables as views into that text, so the text must outlive the
 * returned Entry. EntryText holds the lines, a cursor `next_` and the Place of the current entry
 * and subentry. Every fault it finds goes through fail, which throws a Refusal located at that
 * place. parse catches a refusal in a later subentry, stores it on that subentry and skips to the
 * next one. field_number reads the number in a single field and is used on its own.
 */
#include "measured/exfor_format.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <string>

#include "capture/error.h"
#include "textio/diagnostic.h"
#include "textio/excerpt.h"
#include "textio/trimmed.h"

namespace measured::exfor {
namespace {

using textio::trimmed;

// Columns of a record: the keyword in 1-10, a pointer in 11, six fields of 11 columns
// from column 1 in tables, the content from column 12 in BIB sections.
constexpr std::size_t keyword_width = 10;
constexpr std::size_t field_width = 11;
constexpr std::size_t fields_per_line = 6;
// 66 is the last column of the six fields, so BIB content stops before the identification in
// columns 67-80.
constexpr std::size_t content_end = fields_per_line * field_width;

// A line that ends before `first` gives an empty view instead of throwing out_of_range, and substr
// clamps a short tail, so missing columns read as blanks.
std::string_view columns(std::string_view line, std::size_t first, std::size_t count) {
  if (first >= line.size()) return {};
  return line.substr(first, count);
}

std::string_view keyword_of(std::string_view line) {
  return trimmed(columns(line, 0, keyword_width));
}

class EntryText {
 public:
  // Blank lines in the middle are kept, so a line's index plus one is its line number in the file.
  // A final line feed adds no empty line.
  EntryText(std::string_view text, const std::string& file) {
    entry_.file = file;
    place_.file = file;
    while (!text.empty()) {
      const std::size_t line_feed = text.find('\n');
      std::string_view line = text.substr(0, line_feed);
      if (line.ends_with('\r')) line.remove_suffix(1);
      lines_.push_back(line);
      text.remove_prefix(line_feed == std::string_view::npos ? text.size() : line_feed + 1);
    }
  }

  Entry parse() {
    while (next_ < lines_.size()) {
      // After take(), next_ is the 1-based number of the line just taken, so the SUBENT line and
      // every fail(next_, ...) use it as it stands.
      const std::string_view line = take();
      const std::string_view keyword = keyword_of(line);
      if (keyword == "ENTRY") {
        // The id is field 2, columns 12-22.
        entry_.id = std::string(trimmed(columns(line, field_width, field_width)));
        place_.entry = entry_.id;
      } else if (keyword == "SUBENT") {
        Subentry subentry;
        subentry.id = std::string(trimmed(columns(line, field_width, field_width)));
        subentry.line = next_;
        place_.subentry = subentry.id;
        entry_.subentries.push_back(std::move(subentry));
      } else if (keyword == "BIB" || keyword == "COMMON" || keyword == "DATA") {
        Subentry& subentry = current(line);
        try {
          if (keyword == "BIB") {
            subentry.bib = bib();
          } else if (keyword == "COMMON") {
            subentry.common = table(line, "COMMON", "ENDCOMMON");
          } else {
            subentry.data = table(line, "DATA", "ENDDATA");
          }
        } catch (const Refusal& refusal) {
          // With one subentry so far, the fault is in the first one and the rethrow leaves the
          // whole entry unread. The check in current() sits outside the try, so it always throws.
          if (entry_.subentries.size() == 1) throw;
          subentry.refusal = refusal.located();
          // The SUBENT or ENDENTRY line is left unconsumed, so this loop opens the next subentry
          // from it. An ENDSUBENT does not stop the skip.
          pass_over_subentry();
        }
      }
      // ENDSUBENT, ENDENTRY, NOBIB, NOCOMMON, NOSUBENT and the library's own records
      // carry nothing the reader needs.
    }
    return std::move(entry_);
  }

 private:
  std::string_view take() { return lines_[next_++]; }

  static bool ends_subentry(std::string_view line) {
    const std::string_view keyword = keyword_of(line);
    return keyword == "ENDSUBENT" || keyword == "SUBENT" || keyword == "ENDENTRY";
  }

  // After a fault: on to the next subentry, or the end of the entry.
  void pass_over_subentry() {
    while (next_ < lines_.size()) {
      const std::string_view keyword = keyword_of(lines_[next_]);
      if (keyword == "SUBENT" || keyword == "ENDENTRY") return;
      ++next_;
    }
  }

  [[noreturn]] void fail(std::size_t line, const std::string& what) {
    Place place = place_;
    place.line = line;
    refuse(place, what);
  }

  Subentry& current(std::string_view line) {
    if (entry_.subentries.empty()) {
      fail(next_, textio::quoted_excerpt(keyword_of(line)) + " before the first SUBENT");
    }
    return entry_.subentries.back();
  }

  std::vector<BibRecord> bib() {
    std::vector<BibRecord> records;
    // The BIB line has already been taken, so `first` is its own line number.
    const std::size_t first = next_;
    for (;;) {
      // A BIB section never reaches into the next subentry.
      if (next_ == lines_.size() || ends_subentry(lines_[next_])) fail(first, "BIB without ENDBIB");
      const std::string_view line = take();
      const std::string_view keyword = keyword_of(line);
      if (keyword == "ENDBIB") return records;
      // The pointer is column 11 (index 10), or a blank when the line is shorter.
      const char pointer = line.size() > keyword_width ? line[keyword_width] : ' ';
      const std::string_view content = columns(line, field_width, content_end - field_width);
      if (keyword.empty() && pointer == ' ') {
        if (records.empty()) fail(next_, "a BIB continuation line before any keyword");
        records.back().lines.push_back(content);
        continue;
      }
      BibRecord record;
      // A blank keyword with a pointer starts a new record under the previous keyword. For
      // example, a second REACTION line with pointer 2 follows one with pointer 1.
      record.keyword = keyword.empty() ? records.empty() ? std::string() : records.back().keyword
                                       : std::string(keyword);
      if (record.keyword.empty()) fail(next_, "a BIB pointer before any keyword");
      record.pointer = pointer;
      record.lines.push_back(content);
      record.line = next_;
      records.push_back(std::move(record));
    }
  }

  // The declared count of a COMMON or DATA record: its field `k` (1 or 2) as a whole number.
  std::size_t count(std::string_view line, std::size_t k, std::string_view what) {
    // k = 1 reads columns 12-22 and k = 2 reads columns 23-33.
    const std::string_view field = trimmed(columns(line, k * field_width, field_width));
    std::size_t value = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    // An empty field, a field with a sign, or a field that is only partly digits ("3A") is
    // refused. For an unsigned type, from_chars rejects '-' and reports overflow.
    if (field.empty() || error != std::errc() || end != field.data() + field.size()) {
      fail(next_, std::string(what) + ": " + textio::quoted_excerpt(field) + " is not a count");
    }
    return value;
  }

  Table table(std::string_view first, std::string_view what, std::string_view end) {
    Table table;
    // `table.line` is the line number of the COMMON or DATA record itself.
    table.line = next_;
    const std::size_t fields = count(first, 1, what);
    const std::size_t records = count(first, 2, what);
    const std::size_t lines_per_row =
        fields == 0 ? 1 : (fields + fields_per_line - 1) / fields_per_line;
    const auto ends_section = [&](std::string_view line) {
      return keyword_of(line) == end || ends_subentry(line);
    };
    const auto row = [&](std::vector<std::string_view>& values, std::vector<char>* pointers) {
      for (std::size_t k = 0; k < lines_per_row; ++k) {
        // A row must have all its lines before the end record or a subentry boundary.
        if (next_ == lines_.size() || ends_section(lines_[next_])) {
          fail(next_,
               std::string(what) + " ends inside a row of " + std::to_string(fields) + " fields");
        }
        // Columns 67-80 hold the record's identification, not data.
        const std::string_view line = take();
        for (std::size_t c = 0; c < fields_per_line && k * fields_per_line + c < fields; ++c) {
          const std::string_view field = columns(line, c * field_width, field_width);
          if (pointers != nullptr) {
            // In the heading row, each 11-column field holds a heading in its first 10 columns and
            // a pointer in its last. A field cut short by the end of the line has no pointer.
            pointers->push_back(field.size() == field_width ? field[keyword_width] : ' ');
            values.push_back(trimmed(field.substr(0, std::min(field.size(), keyword_width))));
          } else {
            values.push_back(trimmed(field));
          }
        }
      }
    };
    std::vector<std::string_view> headings, units;
    row(headings, &table.pointers);
    row(units, nullptr);
    for (const std::string_view heading : headings) table.headings.emplace_back(heading);
    for (const std::string_view unit : units) table.units.emplace_back(unit);
    while (next_ < lines_.size() && !ends_section(lines_[next_])) {
      // The row's first line is not yet taken, so next_ + 1 is its line number.
      table.row_lines.push_back(next_ + 1);
      table.rows.emplace_back();
      row(table.rows.back(), nullptr);
    }
    // The rows stopped at a subentry boundary or at the end of the file, not at this section's own
    // end record.
    if (next_ == lines_.size() || keyword_of(lines_[next_]) != end) {
      fail(table.line, std::string(what) + " without " + std::string(end));
    }
    take();
    // A DATA record counts its rows; a COMMON record counts its lines, headings included.
    const std::size_t held =
        what == "DATA" ? table.rows.size() : (table.rows.size() + 2) * lines_per_row;
    if (held != records) {
      fail(table.line, std::string(what) + " declares " + std::to_string(records) +
                           (what == "DATA" ? " rows" : " lines") + " and holds " +
                           std::to_string(held));
    }
    // A COMMON value stands for every point: one left blank is not an unmeasured point but
    // a value missing from the record.
    if (what == "COMMON") {
      for (std::size_t r = 0; r < table.rows.size(); ++r) {
        const auto given = std::ranges::count_if(
            table.rows[r], [](std::string_view field) { return !field.empty(); });
        // Only non-blank fields count, so one blank value makes `given` fall short of `fields`.
        if (static_cast<std::size_t>(given) != fields) {
          fail(table.row_lines[r], "COMMON declares " + std::to_string(fields) +
                                       " fields and gives values for " + std::to_string(given));
        }
      }
    }
    return table;
  }

  std::vector<std::string_view> lines_;
  std::size_t next_ = 0;
  Entry entry_;
  Place place_;
};

}  // namespace

// The located text is kept apart from the diagnostic line built from it, so a subentry's refusal
// can be stored and rethrown without the prefix.
Refusal::Refusal(const std::string& located)
    : capture::Error(static_cast<int>(textio::Diagnostic::InputConversion),
                     textio::diagnostic_line(textio::Diagnostic::InputConversion, true, located)),
      located_(located) {}

std::string located(const Place& place, const std::string& what) {
  std::string where = "file " + place.file;
  if (!place.entry.empty()) where += ", entry " + textio::escaped(place.entry);
  if (!place.subentry.empty()) where += ", subentry " + textio::escaped(place.subentry);
  if (place.line != 0) where += ", line " + std::to_string(place.line);
  return where + ": " + what;
}

void refuse(const Place& place, const std::string& what) {
  throw Refusal(located(place, what));
}

// The temporary EntryText dies here. The Entry's fields still view `text`, not the EntryText.
Entry parse_entry(std::string_view text, const std::string& file) {
  return EntryText(text, file).parse();
}

std::optional<double> field_number(std::string_view field) {
  // The mantissa, then an exponent written with or without its letter.
  // Blanks inside a field ("1.65 -06") are not part of the number.
  std::string number;
  // Blanks are dropped anywhere, so "1.65 -06" becomes "1.65-06".
  for (const char c : field) {
    if (c != ' ') number += c;
  }
  std::size_t k = number.starts_with('+') || number.starts_with('-') ? 1 : 0;
  int digits = 0, points = 0;
  for (; k < number.size(); ++k) {
    if (number[k] == '.') {
      ++points;
    } else if (std::isdigit(static_cast<unsigned char>(number[k]))) {
      ++digits;
    } else {
      break;
    }
  }
  // At least one digit and at most one point are needed before any exponent: "." and "1.2.3" give
  // none.
  if (digits == 0 || points > 1) return std::nullopt;
  if (k < number.size()) {
    // "1.5D2" becomes "1.5e2", which reads as 150.
    if (number[k] == 'E' || number[k] == 'e' || number[k] == 'D' || number[k] == 'd') {
      number[k] = 'e';
    } else if (number[k] == '+' || number[k] == '-') {
      // A sign straight after the mantissa starts the exponent: "3.0-4" becomes "3.0e-4", which
      // reads as 0.0003.
      number.insert(k, 1, 'e');
    } else {
      return std::nullopt;
    }
    const std::size_t exponent = k + 1;
    std::size_t j = exponent;
    if (j < number.size() && (number[j] == '+' || number[j] == '-')) ++j;
    // The exponent needs a digit, so "3.E" and "3.E+" give none.
    if (j == number.size()) return std::nullopt;
    for (; j < number.size(); ++j) {
      if (!std::isdigit(static_cast<unsigned char>(number[j]))) return std::nullopt;
    }
  }
  double value = 0.0;
  // from_chars does not accept a leading '+', so it is skipped. A '-' is parsed as part of the
  // number.
  const char* start = number.data() + (number.starts_with('+') ? 1 : 0);
  const auto [end, error] = std::from_chars(start, number.data() + number.size(), value);
  // An exponent too large for a double makes from_chars report out of range, which gives none.
  if (error != std::errc() || end != number.data() + number.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

}  // namespace measured::exfor
