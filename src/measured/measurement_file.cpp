/*
 * Reads a measured cross-section CSV text into a Measurement, one line at a time.
 * MeasurementText::line sends lines starting with '#' to the provenance handling and skips blank
 * lines. The first other line becomes the header, and every later one becomes a point checked
 * against that header's columns. finish must come after the last line: it applies a reaction given
 * by the caller and checks that a reaction, a header and at least one point were found.
 * parse_measurement splits text held in memory on '\n', while read_measurement takes records from
 * an input channel; every error throws through fail.
 */
#include "capture/measurement.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <string>
#include <utility>

#include "capture/error.h"
#include "capture/notation.h"
#include "textio/csv.h"
#include "textio/diagnostic.h"
#include "textio/excerpt.h"
#include "textio/input_channel.h"
#include "textio/trimmed.h"

namespace capture {
namespace {

using textio::quoted_excerpt;
using textio::trimmed;

// What a measured file fails with: diagnostic 64, the file, the line and what is wrong.
[[noreturn]] void fail(const std::string& file, std::size_t line, const std::string& problem) {
  throw Error(static_cast<int>(textio::Diagnostic::InputConversion),
              textio::diagnostic_line(textio::Diagnostic::InputConversion, true,
                                      "file " + file + ", line " + std::to_string(line) + ", " +
                                          problem));
}

constexpr std::string_view byte_order_mark = "\xef\xbb\xbf";

// A provenance line "# key: value": the value when the key is `key`.
std::optional<std::string_view> provenance(std::string_view line, std::string_view key) {
  // substr(1) drops the '#', and blanks between it and the key are trimmed. The key must be
  // followed directly by ':', so "# reactions: x" and "# reaction x" give nothing.
  line = trimmed(line.substr(1));
  if (!line.starts_with(key) || line.size() == key.size() || line[key.size()] != ':') {
    return std::nullopt;
  }
  return trimmed(line.substr(key.size() + 1));
}

// The reaction of a "# reaction:" line: "16O_208Pb (A1 Z1 A2 Z2 = 16 8 208 82)" gives
// its four numbers and the name before them; a line without them, "16O + 208Pb" or
// "16O_208Pb", is read as nuclide notation, with '_' between the nuclides.
std::optional<std::pair<std::string, Reaction>> reaction_line(std::string_view value) {
  const std::size_t open = value.find('(');
  if (open != std::string_view::npos) {
    const std::size_t equals = value.find('=', open);
    const std::size_t close = value.find(')', open);
    // Both '=' and ')' are searched from the '(' onward; a ')' before the '=' means there is no
    // number list.
    if (equals == std::string_view::npos || close == std::string_view::npos || close < equals) {
      return std::nullopt;
    }
    double numbers[4];
    std::string_view rest = value.substr(equals + 1, close - equals - 1);
    // Exactly four numbers are read: with fewer, from_chars fails on the empty rest, and a fifth
    // number or any other text is caught by the check after the loop.
    for (double& number : numbers) {
      rest = trimmed(rest);
      const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), number);
      if (error != std::errc()) return std::nullopt;
      rest.remove_prefix(static_cast<std::size_t>(end - rest.data()));
    }
    if (!trimmed(rest).empty()) return std::nullopt;
    return std::pair{std::string(trimmed(value.substr(0, open))),
                     Reaction{numbers[0], numbers[1], numbers[2], numbers[3]}};
  }
  // Underscores become blanks, so "16O_208Pb" reaches parse_reaction as "16O 208Pb", while the
  // returned name keeps the underscores.
  std::string notation(value);
  for (char& c : notation) {
    if (c == '_') c = ' ';
  }
  const std::optional<Reaction> reaction = parse_reaction(notation);
  if (!reaction) return std::nullopt;
  return std::pair{std::string(value), *reaction};
}

// The columns of the header that the points are read from, 0-based.
struct Columns {
  // A count of 0 means no header has been read yet; line() relies on this to send the next
  // non-comment line to header.
  std::size_t count = 0;
  std::optional<std::size_t> E, sigma, dsigma;
};

// The fields of a line without the blanks around them.
std::vector<std::string> fields_of(std::string_view line) {
  std::vector<std::string> fields;
  for (const textio::CsvField& field : textio::csv_fields(line)) {
    fields.emplace_back(trimmed(field.text));
  }
  return fields;
}

class MeasurementText {
 public:
  MeasurementText(std::string file, std::string fallback_name)
      : file_(std::move(file)) {
    measurement_.name = std::move(fallback_name);
  }

  void line(std::string_view text) {
    // Every line is counted, including comments and blank lines, so diagnostics give the line's
    // real position in the file.
    ++line_;
    // A byte-order mark some editors put before the first line is no part of it.
    if (line_ == 1 && text.starts_with(byte_order_mark)) text.remove_prefix(byte_order_mark.size());
    // Only a '#' in the first column marks a comment; "  # x" is read as a header or a point.
    if (text.starts_with('#')) return comment(text);
    if (trimmed(text).empty()) return;
    if (columns_.count == 0) return header(text);
    point(text);
  }

  Measurement finish(const std::optional<Reaction>& given) {
    // What the file lacks is missing at its end: behind its last line, at line 1 of an
    // empty file.
    const std::size_t end = std::max<std::size_t>(line_, 1);
    // A reaction given by the caller overrides one from the file and removes the need for a
    // reaction line; the name taken from the file's line stays.
    if (given) {
      measurement_.reaction = *given;
    } else if (reaction_line_ == 0) {
      fail(file_, end, "the file names no reaction (no \"# reaction:\" line)");
    }
    if (columns_.count == 0) fail(file_, end, "no header (Ecm_MeV,sigma_mb,...)");
    if (measurement_.points.empty()) fail(file_, end, "no measured point");
    return std::move(measurement_);
  }

 private:
  void comment(std::string_view text) {
    // Unknown keys are ignored. A repeated observable or energy line overwrites the earlier one,
    // while source and reference lines accumulate.
    if (const auto value = provenance(text, "reaction")) {
      if (reaction_line_ != 0) {
        fail(file_, line_, "a second \"# reaction:\" line; the first is line " +
                               std::to_string(reaction_line_));
      }
      const auto reaction = reaction_line(*value);
      if (!reaction) {
        fail(file_, line_, quoted_excerpt(*value) + " names no reaction (A1 Z1 A2 Z2 = ...)");
      }
      // The fallback name, the file stem or the name passed in, is replaced only here.
      measurement_.name = reaction->first;
      measurement_.reaction = reaction->second;
      reaction_line_ = line_;
    } else if (const auto observable = provenance(text, "observable")) {
      measurement_.observable = *observable;
    } else if (const auto energy = provenance(text, "energy")) {
      measurement_.energy = *energy;
    } else if (const auto source = provenance(text, "source")) {
      measurement_.sources.emplace_back(*source);
    } else if (const auto reference = provenance(text, "reference")) {
      measurement_.references.emplace_back(*reference);
    }
  }

  void header(std::string_view text) {
    const std::vector<std::string> names = fields_of(text);
    for (std::size_t k = 0; k < names.size(); ++k) {
      // Unknown column names are allowed and skipped, but since count is names.size(), every point
      // must still have a field for them.
      std::optional<std::size_t>* column = names[k] == "Ecm_MeV"     ? &columns_.E
                                           : names[k] == "sigma_mb"  ? &columns_.sigma
                                           : names[k] == "dsigma_mb" ? &columns_.dsigma
                                                                     : nullptr;
      if (column == nullptr) continue;
      if (*column) fail(file_, line_, "column " + std::string(names[k]) + " given twice");
      *column = k;
    }
    // dsigma_mb is optional; only the energy and the cross section must be present.
    for (const auto& [column, name] : {std::pair{columns_.E, "Ecm_MeV"}, {columns_.sigma, "sigma_mb"}}) {
      if (!column) fail(file_, line_, std::string("the header has no column ") + name);
    }
    columns_.count = names.size();
    names_.assign(names.begin(), names.end());
  }

  void point(std::string_view text) {
    const std::vector<std::string> fields = fields_of(text);
    // The field count must match the header exactly: with a three-name header, "1.0,2.0" fails
    // with "2 fields where the header has 3".
    if (fields.size() != columns_.count) {
      fail(file_, line_, std::to_string(fields.size()) + " fields where the header has " +
                             std::to_string(columns_.count));
    }
    MeasuredPoint point;
    point.E = number(fields, *columns_.E, false);
    point.sigma = number(fields, *columns_.sigma, false);
    // NaN marks a missing uncertainty, whether the column is absent or the field is empty.
    point.dsigma = columns_.dsigma ? number(fields, *columns_.dsigma, true) : std::nan("");
    measurement_.points.push_back(point);
  }

  // The finite number in field `k`; a cross section or its uncertainty not below 0.
  // An empty field is NaN where `may_be_empty`.
  double number(const std::vector<std::string>& fields, std::size_t k, bool may_be_empty) {
    const std::string_view field = fields[k];
    // k + 1 gives the 1-based column number used in the message.
    const std::string where = "column " + std::to_string(k + 1) + " (" + names_[k] + "): ";
    if (field.empty()) {
      if (may_be_empty) return std::nan("");
      fail(file_, line_, where + "no value");
    }
    double value = 0.0;
    // from_chars takes no leading '+', so one is skipped here; the fields are already trimmed of
    // blanks.
    const char* first = field.data() + (field.starts_with('+') ? 1 : 0);
    const auto [end, error] = std::from_chars(first, field.data() + field.size(), value);
    // The whole field must be consumed, so "1.5x" is rejected. An "inf" or "nan" that from_chars
    // accepts is rejected by the finiteness test.
    if (error != std::errc() || end != field.data() + field.size() || !std::isfinite(value)) {
      fail(file_, line_, where + quoted_excerpt(field) + " is not a finite number");
    }
    // Only the energy column may be negative; sigma and dsigma must be at least 0.
    if (value < 0.0 && k != *columns_.E) {
      fail(file_, line_, where + quoted_excerpt(field) + " is negative");
    }
    return value;
  }

  std::string file_;
  std::size_t line_ = 0;
  Measurement measurement_;
  std::size_t reaction_line_ = 0;  // of the "# reaction:" line, 0 before it
  Columns columns_;
  std::vector<std::string> names_;
};

// The file's name without its directory and its ".csv".
std::string stem(const std::string& path) {
  // With no '/', npos + 1 wraps to 0 and the whole path is kept; "data/a.csv" gives "a".
  std::string name = path.substr(path.find_last_of('/') + 1);
  if (name.ends_with(".csv")) name.resize(name.size() - 4);
  return name;
}

}  // namespace

Measurement parse_measurement(std::string_view text, const std::string& name,
                              const std::optional<Reaction>& reaction) {
  // The one name serves both as the file named in diagnostics and as the fallback measurement
  // name.
  MeasurementText reader(name, name);
  while (!text.empty()) {
    const std::size_t line_feed = text.find('\n');
    std::string_view line = text.substr(0, line_feed);
    // Drops the '\r' of CRLF line ends.
    if (line.ends_with('\r')) line.remove_suffix(1);
    reader.line(line);
    // A last line without a '\n' is taken whole, which ends the loop.
    text.remove_prefix(line_feed == std::string_view::npos ? text.size() : line_feed + 1);
  }
  return reader.finish(reaction);
}

Measurement read_measurement(const std::string& path, const std::optional<Reaction>& reaction) {
  textio::InputChannel channel =
      textio::InputChannel::open_existing_file(textio::unit::measured, path);
  // Diagnostics use the channel's file name, while the measurement falls back to the path's stem.
  MeasurementText reader(channel.file_name(), stem(path));
  while (const std::optional<std::string_view> line = channel.next_record()) reader.line(*line);
  return reader.finish(reaction);
}

}  // namespace capture
