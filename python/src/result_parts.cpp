/*
 * Turns a capture::Result into a dict of plain Python values and builds a Result back from such a
 * dict. parts_of copies every vector into new read-only numpy arrays and gives None for barrier
 * numbers that a shallow-pocket run never computed. result_of checks each key, the dimensions of
 * every array, their lengths and the range of l_max, and raises ValueError at the first problem.
 * Both use the same keys and the same two end names, so the output of parts_of is accepted by
 * result_of.
 */
#include "result_parts.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <cstddef>
#include <string>
#include <vector>

namespace py = pybind11;

namespace capture_python {
namespace {

using DoubleArray = py::array_t<double, py::array::c_style | py::array::forcecast>;
using IntArray = py::array_t<int, py::array::c_style | py::array::forcecast>;
// Partial waves run from 0 through max_partial_wave inclusive.
constexpr py::ssize_t wave_columns = capture::max_partial_wave + 1;

// A local table distinct from capture::BarrierField: plain C-string names, since they serve as
// dict keys here.
struct BarrierField {
  const char* name;
  double capture::Barrier::*value;
  bool from_scan;  // found by the radial scan, so known for a shallow pocket too
};

// Its order is the key order of the barrier dict; only the first four are known after a shallow
// pocket.
constexpr BarrierField barrier_fields[] = {
    {"B0", &capture::Barrier::B0, true},           {"RB0", &capture::Barrier::RB0, true},
    {"Vpocket", &capture::Barrier::Vpocket, true}, {"Bcap", &capture::Barrier::Bcap, true},
    {"RB", &capture::Barrier::RB, false},          {"Bm", &capture::Barrier::Bm, false},
    {"hw", &capture::Barrier::hw, false},          {"hw0", &capture::Barrier::hw0, false},
    {"W1", &capture::Barrier::W1, false},          {"Qvalue", &capture::Barrier::Qvalue, false},
    {"Estar", &capture::Barrier::Estar, false},    {"mu", &capture::Barrier::mu, false},
};

// result_of accepts these two texts and no other.
constexpr const char* complete_name = "complete";
constexpr const char* shallow_pocket_name = "shallow_pocket";

// One member of each element of `points`, as a new array.
template <class Point, class Member>
py::array_t<Member> column(const std::vector<Point>& points, Member Point::*member) {
  // A copy, unlike the views the Result binding makes, so the arrays stand apart from the Result.
  py::array_t<Member> array(static_cast<py::ssize_t>(points.size()));
  auto out = array.template mutable_unchecked<1>();
  for (std::size_t i = 0; i < points.size(); ++i)
    out(static_cast<py::ssize_t>(i)) = points[i].*member;
  return array;
}

py::array_t<double> transmission_of(const std::vector<capture::EnergyPoint>& energies) {
  // One row per energy, with wave_columns transmissions in each row.
  py::array_t<double> T({static_cast<py::ssize_t>(energies.size()), wave_columns});
  auto out = T.mutable_unchecked<2>();
  for (std::size_t k = 0; k < energies.size(); ++k) {
    for (py::ssize_t L = 0; L < wave_columns; ++L) {
      out(static_cast<py::ssize_t>(k), L) = energies[k].T[static_cast<std::size_t>(L)];
    }
  }
  return T;
}

py::array_t<int> last_waves_of(const std::vector<capture::EnergyPoint>& energies) {
  py::array_t<int> l_max(static_cast<py::ssize_t>(energies.size()));
  auto out = l_max.mutable_unchecked<1>();
  for (std::size_t k = 0; k < energies.size(); ++k) {
    out(static_cast<py::ssize_t>(k)) = energies[k].wave_count - 1;
  }
  return l_max;
}

py::object item(const py::dict& parts, const char* key) {
  // A missing key gives a ValueError that names it, rather than a KeyError.
  if (!parts.contains(key)) throw py::value_error(std::string("result parts lack '") + key + "'");
  return parts[key];
}

template <class Array>
Array array_item(const py::dict& parts, const char* key, py::ssize_t dimensions) {
  // ensure converts any array-like to a C-contiguous array of the element type, force-casting as
  // needed, and is empty when it cannot. For example, a nested list of ints for T becomes a 2-D
  // double array.
  Array array = Array::ensure(item(parts, key));
  if (!array || array.ndim() != dimensions) {
    throw py::value_error(std::string("'") + key + "' is not an array of " +
                          std::to_string(dimensions) + " dimension(s)");
  }
  return array;
}

void require_length(py::ssize_t length, py::ssize_t expected, const char* key) {
  if (length != expected) {
    throw py::value_error(std::string("'") + key + "' has " + std::to_string(length) +
                          " entries, not " + std::to_string(expected));
  }
}

// The elements of a vector of points from two arrays of the same length.
template <class Point>
std::vector<Point> points_of(const py::dict& parts, const char* first_key, const char* second_key,
                             double Point::*first, double Point::*second) {
  const auto a = array_item<DoubleArray>(parts, first_key, 1);
  const auto b = array_item<DoubleArray>(parts, second_key, 1);
  // The second array must match the first's length; the error names the second key.
  require_length(b.shape(0), a.shape(0), second_key);
  std::vector<Point> points(static_cast<std::size_t>(a.shape(0)));
  for (std::size_t i = 0; i < points.size(); ++i) {
    points[i].*first = a.at(static_cast<py::ssize_t>(i));
    points[i].*second = b.at(static_cast<py::ssize_t>(i));
  }
  return points;
}

std::vector<capture::EnergyPoint> energies_of(const py::dict& parts) {
  const auto E = array_item<DoubleArray>(parts, "E", 1);
  const auto sigma = array_item<DoubleArray>(parts, "sigma", 1);
  const auto l_max = array_item<IntArray>(parts, "l_max", 1);
  const auto T = array_item<DoubleArray>(parts, "T", 2);
  // E fixes the count that the sigma, l_max and T lengths are held to.
  const py::ssize_t count = E.shape(0);
  require_length(sigma.shape(0), count, "sigma");
  require_length(l_max.shape(0), count, "l_max");
  require_length(T.shape(0), count, "T");
  // T must have exactly one column per partial wave.
  require_length(T.shape(1), wave_columns, "T's rows");
  std::vector<capture::EnergyPoint> energies(static_cast<std::size_t>(count));
  for (py::ssize_t k = 0; k < count; ++k) {
    capture::EnergyPoint& point = energies[static_cast<std::size_t>(k)];
    point.E = E.at(k);
    point.sigma = sigma.at(k);
    // -1 is allowed: it means no partial wave was computed (wave_count 0). The upper bound keeps
    // wave_count within wave_columns; for example, an l_max of 10 gives a wave_count of 11.
    if (l_max.at(k) < -1 || l_max.at(k) > capture::max_partial_wave) {
      throw py::value_error("'l_max' " + std::to_string(l_max.at(k)) + " is not a partial wave");
    }
    point.wave_count = l_max.at(k) + 1;
    // Every column is copied, including those beyond that energy's l_max.
    for (py::ssize_t L = 0; L < wave_columns; ++L)
      point.T[static_cast<std::size_t>(L)] = T.at(k, L);
  }
  return energies;
}

// The arrays are read-only: the Result built on them shares them rather than copying.
template <class T>
py::array_t<T> read_only(py::array_t<T> array) {
  // Sets numpy's write flag to false, so the arrays cannot be changed from Python.
  array.attr("setflags")(py::arg("write") = false);
  return array;
}

}  // namespace

py::dict parts_of(const capture::Result& result) {
  const bool complete = result.end == capture::End::Complete;
  py::dict barrier;
  for (const BarrierField& field : barrier_fields) {
    // Scan fields are always floats; the others are floats only when the run was complete, and
    // None otherwise.
    barrier[field.name] = complete || field.from_scan
                              ? py::object(py::float_(result.barrier.*field.value))
                              : py::object(py::none());
  }
  const capture::Reaction& reaction = result.reaction;
  py::dict parts;
  // A flat four-tuple here, unlike the nested pairs of the module's parse_reaction.
  parts["reaction"] = py::make_tuple(reaction.A1, reaction.Z1, reaction.A2, reaction.Z2);
  parts["end"] = complete ? complete_name : shallow_pocket_name;
  parts["barrier"] = barrier;
  parts["r"] = read_only(column(result.potential, &capture::PotentialPoint::r));
  parts["V"] = read_only(column(result.potential, &capture::PotentialPoint::V));
  parts["B"] = read_only(column(result.distribution, &capture::DistributionPoint::B));
  parts["D"] = read_only(column(result.distribution, &capture::DistributionPoint::D));
  parts["E"] = read_only(column(result.energies, &capture::EnergyPoint::E));
  parts["sigma"] = read_only(column(result.energies, &capture::EnergyPoint::sigma));
  parts["l_max"] = read_only(last_waves_of(result.energies));
  parts["T"] = read_only(transmission_of(result.energies));
  py::list warnings;
  for (const capture::Warning& warning : result.warnings) {
    warnings.append(py::make_tuple(warning.code, warning.message));
  }
  parts["warnings"] = warnings;
  return parts;
}

capture::Result result_of(const py::dict& parts) {
  capture::Result result;
  // Any sequence of four numbers is accepted; its length is checked after the cast.
  const auto reaction = item(parts, "reaction").cast<std::vector<double>>();
  if (reaction.size() != 4) throw py::value_error("'reaction' is not (A1, Z1, A2, Z2)");
  result.reaction = {reaction[0], reaction[1], reaction[2], reaction[3]};

  const auto end = item(parts, "end").cast<std::string>();
  if (end != complete_name && end != shallow_pocket_name) {
    throw py::value_error("'end' is '" + end + "', not '" + complete_name + "' or '" +
                          shallow_pocket_name + "'");
  }
  result.end = end == complete_name ? capture::End::Complete : capture::End::ShallowPocket;

  const auto barrier = item(parts, "barrier").cast<py::dict>();
  for (const BarrierField& field : barrier_fields) {
    // Each field's key must be present, even when its value is None.
    const py::object value = item(barrier, field.name);
    // None is stored as 0.0. parts_of hides the non-scan fields of a shallow-pocket result again,
    // so these zeros are not shown.
    result.barrier.*field.value = value.is_none() ? 0.0 : value.cast<double>();
  }

  result.potential =
      points_of(parts, "r", "V", &capture::PotentialPoint::r, &capture::PotentialPoint::V);
  result.distribution =
      points_of(parts, "B", "D", &capture::DistributionPoint::B, &capture::DistributionPoint::D);
  // Checked in the order potential, distribution, energies, so the first failing group is the one
  // reported.
  result.energies = energies_of(parts);
  return result;
}

}  // namespace capture_python
