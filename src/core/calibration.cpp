// Reading a calibration and its edges at any x. The build runs this reading on data/
// (tools/calibration/check_calibration.cpp) before the library carries the files, so it
// depends on nothing of the library but the CSV fields and the shortest numbers.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "capture/band.h"
#include "capture/system_class.h"
#include "textio/csv.h"
#include "textio/shortest_number.h"

namespace capture {
namespace {

// The index of `level` in band_levels; a level it does not hold fails.
std::size_t level_index(double level) {
  const auto found = std::find(band_levels.begin(), band_levels.end(), level);
  if (found == band_levels.end()) {
    throw std::invalid_argument("the level " + textio::shortest_number(level) +
                                " is not one of the calibrated levels " + band_levels_text());
  }
  return static_cast<std::size_t>(found - band_levels.begin());
}

// The calibration's columns of the edges bounding a level: "lo_68", "hi_68".
std::string level_column(std::string_view edge, double level) {
  return std::string(edge) + "_" + std::to_string(static_cast<int>(std::lround(100 * level)));
}

// A failure at a line of a named text, as a compiler reports one: "NAME:LINE: why".
[[noreturn]] void refuse(std::string_view name, std::size_t line, const std::string& why) {
  throw std::invalid_argument(std::string(name) + ":" + std::to_string(line) + ": " + why);
}

// A comma-separated table of one record a line, each line ended: its header's columns and
// its rows, each with the number (from 1) of its line.
struct Table {
  struct Row {
    std::size_t line;
    std::vector<std::string> fields;
  };
  std::string_view name;
  std::vector<std::string> header;
  std::vector<Row> rows;
  std::size_t lines = 0;

  Table(std::string_view text, std::string_view text_name) : name(text_name) {
    if (text.empty()) refuse(name, 1, "no header");
    // A text cut short, by a write that did not finish, ends inside a line.
    if (text.back() != '\n') {
      refuse(name, static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1,
             "the last line has no line end: the file is cut short");
    }
    for (std::size_t start = 0; start < text.size();) {
      const std::size_t end = text.find('\n', start);
      ++lines;
      std::vector<std::string> fields;
      for (textio::CsvField& field : textio::csv_fields(text.substr(start, end - start))) {
        fields.push_back(std::move(field.text));
      }
      if (lines == 1) {
        header = std::move(fields);
      } else if (fields.size() != header.size()) {
        refuse(name, lines,
               "a row of " + std::to_string(fields.size()) + " fields under a header of " +
                   std::to_string(header.size()));
      } else {
        rows.push_back({lines, std::move(fields)});
      }
      start = end + 1;
    }
  }

  std::size_t column(std::string_view column_name) const {
    const auto found = std::find(header.begin(), header.end(), column_name);
    if (found == header.end()) refuse(name, 1, "no column " + std::string(column_name));
    return static_cast<std::size_t>(found - header.begin());
  }

  // The row's field in `column` as a finite number; an integer Number must be whole.
  template <typename Number>
  Number number(const Row& row, std::size_t column_index) const {
    const std::string& text = row.fields[column_index];
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
      refuse(name, row.line, header[column_index] + " \"" + text + "\" is not a number");
    }
    if constexpr (std::is_floating_point_v<Number>) {
      if (!std::isfinite(value)) {
        refuse(name, row.line, header[column_index] + " \"" + text + "\" is not finite");
      }
    }
    return value;
  }
};

// The value at `x` of the curve through (xs, ys), linear between the nodes, the end
// node's beyond them: slope (x - xs[j]) + ys[j] between xs[j] and xs[j + 1].
double interpolated(const std::vector<double>& xs, const std::vector<double>& ys, double x) {
  if (std::isnan(x)) return x;
  if (x <= xs.front()) return ys.front();
  if (x >= xs.back()) return ys.back();
  const std::size_t j =
      static_cast<std::size_t>(std::upper_bound(xs.begin(), xs.end(), x) - xs.begin()) - 1;
  if (x == xs[j]) return ys[j];
  const double slope = (ys[j + 1] - ys[j]) / (xs[j + 1] - xs[j]);
  return slope * (x - xs[j]) + ys[j];
}

}  // namespace

std::optional<double> parse_band_level(std::string_view text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (std::find(band_levels.begin(), band_levels.end(), value) == band_levels.end()) {
    return std::nullopt;
  }
  return value;
}

std::string band_levels_text() {
  std::string text;
  for (std::size_t i = 0; i < band_levels.size(); ++i) {
    if (i > 0) text += i + 1 < band_levels.size() ? ", " : " and ";
    text += textio::shortest_number(band_levels[i]);
  }
  return text;
}

Calibration::Calibration(std::string_view quantiles_csv, std::string_view classes_csv,
                         std::string_view quantiles_name, std::string_view classes_name) {
  const Table quantiles(quantiles_csv, quantiles_name);
  if (quantiles.rows.empty()) refuse(quantiles_name, 2, "no nodes: the header stands alone");
  const std::size_t group_column = quantiles.column("group");
  const std::size_t x_column = quantiles.column("x");
  std::array<std::size_t, band_levels.size()> lo_columns{}, hi_columns{};
  for (std::size_t k = 0; k < band_levels.size(); ++k) {
    lo_columns[k] = quantiles.column(level_column("lo", band_levels[k]));
    hi_columns[k] = quantiles.column(level_column("hi", band_levels[k]));
  }
  for (const Table::Row& row : quantiles.rows) {
    const std::string& group_name = row.fields[group_column];
    Group& group = groups_[group_name];
    const double x = quantiles.number<double>(row, x_column);
    if (!group.x.empty() && !(x > group.x.back())) {
      refuse(quantiles_name, row.line, "the nodes of group " + group_name + " do not increase");
    }
    group.x.push_back(x);
    for (std::size_t k = 0; k < band_levels.size(); ++k) {
      const double lo = quantiles.number<double>(row, lo_columns[k]);
      const double hi = quantiles.number<double>(row, hi_columns[k]);
      if (lo > hi) {
        refuse(quantiles_name, row.line,
               quantiles.header[lo_columns[k]] + " lies above " + quantiles.header[hi_columns[k]]);
      }
      group.lo[k].push_back(lo);
      group.hi[k].push_back(hi);
    }
  }
  const Table classes(classes_csv, classes_name);
  const std::size_t class_column = classes.column("class");
  const std::size_t class_group_column = classes.column("group");
  const std::size_t points_column = classes.column("points");
  std::array<std::size_t, band_levels.size()> scale_columns{};
  for (std::size_t k = 0; k < band_levels.size(); ++k) {
    scale_columns[k] = classes.column(level_column("scale", band_levels[k]));
  }
  for (const Table::Row& row : classes.rows) {
    const std::string& class_name = row.fields[class_column];
    const std::string& group_name = row.fields[class_group_column];
    if (classes_.find(class_name) != classes_.end()) {
      refuse(classes_name, row.line, "class " + class_name + " stands twice");
    }
    if (groups_.find(group_name) == groups_.end()) {
      refuse(classes_name, row.line,
             "class " + class_name + " is of group " + group_name + ", which has no nodes");
    }
    Class& entry = classes_[class_name];
    entry.group = group_name;
    for (std::size_t k = 0; k < band_levels.size(); ++k) {
      entry.scale[k] = classes.number<double>(row, scale_columns[k]);
      if (!(entry.scale[k] >= 1)) {
        refuse(classes_name, row.line, "class " + class_name + " has a scale below 1");
      }
    }
    const int points = classes.number<int>(row, points_column);
    if (points < 0) refuse(classes_name, row.line, "class " + class_name + " has points below 0");
    class_points_[class_name] = points;
  }
  // Every reaction falls in a class, so a band needs every one.
  for (const SystemClass& system : system_classes) {
    if (classes_.find(system.name) == classes_.end()) {
      refuse(classes_name, classes.lines + 1,
             "the file ends without a row of class " + std::string(system.name));
    }
  }
}

BandEdges Calibration::edges(std::string_view system_class, double x, double level) const {
  const auto entry = classes_.find(system_class);
  if (entry == classes_.end()) {
    throw std::invalid_argument("the calibration has no class " + std::string(system_class));
  }
  const Group& group = groups_.find(entry->second.group)->second;
  const std::size_t level_k = level_index(level);
  BandEdges edges{std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                  x < group.x.front() || x > group.x.back()};
  for (std::size_t k = 0; k <= level_k; ++k) {
    double lo = interpolated(group.x, group.lo[k], x);
    double hi = interpolated(group.x, group.hi[k], x);
    if (const double scale = entry->second.scale[k]; scale != 1) {
      const double middle = (lo + hi) / 2;
      lo = middle - scale * (middle - lo);
      hi = middle + scale * (hi - middle);
    }
    edges.lo = std::isnan(lo) ? lo : std::min(edges.lo, lo);
    edges.hi = std::isnan(hi) ? hi : std::max(edges.hi, hi);
  }
  return edges;
}

int Calibration::class_points(std::string_view system_class) const {
  const auto found = class_points_.find(system_class);
  return found == class_points_.end() ? 0 : found->second;
}

}  // namespace capture
