#include "capture/band.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <limits>
#include <stdexcept>

#include "capture/notation.h"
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

// A comma-separated table of one record a line: its header's columns and its rows.
struct Table {
  std::vector<std::string> header;
  std::vector<std::vector<std::string>> rows;

  Table(std::string_view text, std::string_view origin) {
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t end = text.find('\n', start);
      if (end == std::string_view::npos) end = text.size();
      std::vector<std::string> fields;
      for (textio::CsvField& field : textio::csv_fields(text.substr(start, end - start))) {
        fields.push_back(std::move(field.text));
      }
      if (header.empty()) {
        header = std::move(fields);
      } else if (fields.size() != header.size()) {
        throw std::invalid_argument(std::string(origin) + ": a row of " +
                                    std::to_string(fields.size()) + " fields under a header of " +
                                    std::to_string(header.size()));
      } else {
        rows.push_back(std::move(fields));
      }
      start = end + 1;
    }
    if (header.empty()) throw std::invalid_argument(std::string(origin) + ": no header");
  }

  std::size_t column(std::string_view name, std::string_view origin) const {
    const auto found = std::find(header.begin(), header.end(), name);
    if (found == header.end()) {
      throw std::invalid_argument(std::string(origin) + ": no column " + std::string(name));
    }
    return static_cast<std::size_t>(found - header.begin());
  }
};

template <typename Number>
Number number(const std::string& text, std::string_view origin) {
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) {
    throw std::invalid_argument(std::string(origin) + ": \"" + text + "\" is not a number");
  }
  return value;
}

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

Warning band_warning(WarningCode code, std::string message) {
  return {std::string(code_of(code)), std::move(message)};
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
                         std::string_view origin) {
  const Table quantiles(quantiles_csv, origin);
  const std::size_t group_column = quantiles.column("group", origin);
  const std::size_t x_column = quantiles.column("x", origin);
  std::array<std::size_t, band_levels.size()> lo_columns{}, hi_columns{};
  for (std::size_t k = 0; k < band_levels.size(); ++k) {
    lo_columns[k] = quantiles.column(level_column("lo", band_levels[k]), origin);
    hi_columns[k] = quantiles.column(level_column("hi", band_levels[k]), origin);
  }
  for (const std::vector<std::string>& row : quantiles.rows) {
    Group& group = groups_[row[group_column]];
    const double x = number<double>(row[x_column], origin);
    if (!group.x.empty() && !(x > group.x.back())) {
      throw std::invalid_argument(std::string(origin) + ": the nodes of group " +
                                  row[group_column] + " do not increase");
    }
    group.x.push_back(x);
    for (std::size_t k = 0; k < band_levels.size(); ++k) {
      group.lo[k].push_back(number<double>(row[lo_columns[k]], origin));
      group.hi[k].push_back(number<double>(row[hi_columns[k]], origin));
    }
  }
  const Table classes(classes_csv, origin);
  const std::size_t class_column = classes.column("class", origin);
  const std::size_t class_group_column = classes.column("group", origin);
  const std::size_t points_column = classes.column("points", origin);
  std::array<std::size_t, band_levels.size()> scale_columns{};
  for (std::size_t k = 0; k < band_levels.size(); ++k) {
    scale_columns[k] = classes.column(level_column("scale", band_levels[k]), origin);
  }
  for (const std::vector<std::string>& row : classes.rows) {
    if (groups_.find(row[class_group_column]) == groups_.end()) {
      throw std::invalid_argument(std::string(origin) + ": class " + row[class_column] +
                                  " is of group " + row[class_group_column] +
                                  ", which has no nodes");
    }
    Class& entry = classes_[row[class_column]];
    entry.group = row[class_group_column];
    for (std::size_t k = 0; k < band_levels.size(); ++k) {
      entry.scale[k] = number<double>(row[scale_columns[k]], origin);
      if (!(entry.scale[k] >= 1)) {
        throw std::invalid_argument(std::string(origin) + ": class " + row[class_column] +
                                    " has a scale below 1");
      }
    }
    class_points_[row[class_column]] = number<int>(row[points_column], origin);
  }
}

BandEdges Calibration::edges(std::string_view system_class, double x, double level) const {
  const auto entry = classes_.find(system_class);
  if (entry == classes_.end()) {
    throw std::invalid_argument("the calibration has no class " + std::string(system_class));
  }
  const Group& group = groups_.find(entry->second.group)->second;
  const std::size_t level_k = level_index(level);
  BandEdges edges{std::numeric_limits<double>::infinity(),
                  -std::numeric_limits<double>::infinity(),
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

Band band(const Reaction& reaction, std::span<const double> Ecm, std::span<const double> sigma,
          double Bm, double W1, double level, std::span<const double> extra,
          const Calibration& calibration) {
  if (sigma.size() != Ecm.size() || (!extra.empty() && extra.size() != Ecm.size())) {
    throw std::invalid_argument("a band takes as many cross sections and widenings as energies");
  }
  Band result;
  if (Ecm.empty()) return result;
  const std::string_view cls = system_class(reaction.Z1, reaction.Z2);
  std::size_t outside = 0;
  for (std::size_t i = 0; i < Ecm.size(); ++i) {
    BandEdges e = calibration.edges(cls, (Ecm[i] - Bm) / W1, level);
    if (!extra.empty()) {
      const double middle = (e.lo + e.hi) / 2;
      const double extra2 = extra[i] * extra[i];
      e.lo = middle - std::sqrt((middle - e.lo) * (middle - e.lo) + extra2);
      e.hi = middle + std::sqrt((e.hi - middle) * (e.hi - middle) + extra2);
    }
    result.low.push_back(sigma[i] * std::pow(10.0, -e.hi));
    result.high.push_back(sigma[i] * std::pow(10.0, -e.lo));
    if (e.outside) ++outside;
  }
  const std::string name =
      nucleus_name(reaction.A1, reaction.Z1) + "+" + nucleus_name(reaction.A2, reaction.Z2);
  if (outside > 0) {
    result.warnings.push_back(band_warning(
        WarningCode::BandOutsideCalibration,
        name + ": the band at " + std::to_string(outside) + " of " + std::to_string(Ecm.size()) +
            " energies lies beyond the calibrated range of (E - Bm)/W1 and is the range's end "
            "value there: no calibration data so far from the barrier (docs/uncertainty.md)"));
  }
  const int points = calibration.class_points(cls);
  if (points < few_class_points) {
    result.warnings.push_back(band_warning(
        WarningCode::BandFewCalibrationPoints,
        name + ": the " + std::string(cls) + " class gave " + std::to_string(points) +
            " calibration points of its own, fewer than " + std::to_string(few_class_points) +
            ": its band is its group's, widened as far as those points ask, and less sure "
            "(docs/uncertainty.md)"));
  }
  return result;
}

}  // namespace capture
