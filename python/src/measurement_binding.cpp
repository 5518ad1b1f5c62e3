// Measured cross sections, their comparison with a computed curve and the single-barrier
// baseline: the library's, as a class, dicts and arrays for the Python layer.

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "bindings.h"
#include "capture/baseline.h"
#include "capture/comparison.h"
#include "capture/measurement.h"

namespace py = pybind11;

namespace capture_python {
namespace {

using DoubleArray = py::array_t<double, py::array::c_style | py::array::forcecast>;
using ReactionNumbers = std::tuple<double, double, double, double>;

// One value of each point, as a read-only array.
template <class Point, class Value>
py::array_t<double> read_only_column(const std::vector<Point>& points, Value value) {
  // One element per point, written with the GIL held. It is then made unwritable through numpy's
  // setflags, so Python code cannot write into it; each access builds a new array from the points.
  py::array_t<double> array(static_cast<py::ssize_t>(points.size()));
  auto out = array.mutable_unchecked<1>();
  for (std::size_t i = 0; i < points.size(); ++i) out(static_cast<py::ssize_t>(i)) = value(points[i]);
  array.attr("setflags")(py::arg("write") = false);
  return array;
}

// Text of a measured file as str: UTF-8, each byte that is none (a Latin-1 "M\xfcller"
// in a reference) kept as the escape \xNN, so that no file fails for its comments.
py::str text_of(const std::string& text) {
  // This returns a new reference, or null with a Python exception set. The "backslashreplace"
  // handler turns the byte 0xFC, invalid alone in UTF-8, into the four characters \xfc instead of
  // failing.
  PyObject* decoded = PyUnicode_DecodeUTF8(text.data(), static_cast<py::ssize_t>(text.size()),
                                           "backslashreplace");
  if (decoded == nullptr) throw py::error_already_set();
  // Stealing the new reference lets the returned str release it exactly once.
  return py::reinterpret_steal<py::str>(decoded);
}

// Each text is decoded as text_of does it, kept in the vector's order.
py::list texts_of(const std::vector<std::string>& texts) {
  py::list list;
  for (const std::string& text : texts) list.append(text_of(text));
  return list;
}

// The library's Measurement, each field a read-only property (the per-point ones as
// read-only arrays) under the name capture.Measurement gives it.
void bind_measurement_record(py::module_& module) {
  using capture::Measurement;
  using capture::MeasuredPoint;
  py::class_<Measurement>(module, "MeasurementRecord",
                          "A measured excitation function as the library reads it; "
                          "capture.Measurement takes each property by its name.")
      .def_property_readonly("name", [](const Measurement& m) { return text_of(m.name); })
      .def_property_readonly("reaction",
                             [](const Measurement& m) {
                               // Gives ((A1, Z1), (A2, Z2)): each partner's mass and proton number
                               // as read, as floats and not rounded.
                               const capture::Reaction& r = m.reaction;
                               return py::make_tuple(py::make_tuple(r.A1, r.Z1),
                                                     py::make_tuple(r.A2, r.Z2));
                             })
      .def_property_readonly("observable",
                             [](const Measurement& m) { return text_of(m.observable); })
      .def_property_readonly("energy", [](const Measurement& m) { return text_of(m.energy); })
      .def_property_readonly("sources", [](const Measurement& m) { return texts_of(m.sources); })
      .def_property_readonly("references",
                             [](const Measurement& m) { return texts_of(m.references); })
      .def_property_readonly("E",
                             [](const Measurement& m) {
                               // Each per-point property builds a fresh read-only array from
                               // m.points on every access, so E, sigma and dsigma always have one
                               // length.
                               return read_only_column(m.points,
                                                       [](const MeasuredPoint& p) { return p.E; });
                             })
      .def_property_readonly("sigma",
                             [](const Measurement& m) {
                               return read_only_column(
                                   m.points, [](const MeasuredPoint& p) { return p.sigma; });
                             })
      .def_property_readonly("dsigma", [](const Measurement& m) {
        return read_only_column(m.points, [](const MeasuredPoint& p) { return p.dsigma; });
      });
}

// None for `reaction` leaves `given` empty, and the file's own reaction is used; a tuple stands in
// for it.
capture::Measurement read_measurement(const std::string& path,
                                      std::optional<ReactionNumbers> reaction) {
  std::optional<capture::Reaction> given;
  if (reaction) {
    const auto [A1, Z1, A2, Z2] = *reaction;
    given = capture::Reaction{A1, Z1, A2, Z2};
  }
  return capture::read_measurement(path, given);
}

// These are the words of the per-point `use` list that parts_of builds; the empty text comes only
// from a value outside the enum.
const char* use_name(capture::PointUse use) {
  switch (use) {
    case capture::PointUse::Used: return "used";
    case capture::PointUse::OutsideGrid: return "outside_grid";
    case capture::PointUse::NotPositive: return "not_positive";
    case capture::PointUse::ShallowPocket: return "shallow_pocket";
  }
  return "";
}

// Gives the statistic's value as its kind asks: a count as int (3.0 gives 3), a value as float,
// and an optional one as None when the library gave NaN, otherwise its float.
py::object statistic_value(const capture::ComparisonStatistic& statistic,
                           const capture::Comparison& comparison) {
  const double value = statistic.value(comparison);
  switch (statistic.kind) {
    case capture::ComparisonStatistic::Kind::Count:
      return py::int_(static_cast<long long>(value));
    case capture::ComparisonStatistic::Kind::Value:
      return py::float_(value);
    case capture::ComparisonStatistic::Kind::OptionalValue:
      return std::isnan(value) ? py::none() : py::object(py::float_(value));
  }
  return py::none();
}

// The kind's word, as it appears in the comparison_statistics tuple of bind_measurements.
const char* kind_name(capture::ComparisonStatistic::Kind kind) {
  switch (kind) {
    case capture::ComparisonStatistic::Kind::Count: return "count";
    case capture::ComparisonStatistic::Kind::Value: return "value";
    case capture::ComparisonStatistic::Kind::OptionalValue: return "optional";
  }
  return "";
}

// The points (E_measured, sigma_measured, dsigma_measured).
capture::Measurement measurement_of(const DoubleArray& E_measured,
                                    const DoubleArray& sigma_measured,
                                    const DoubleArray& dsigma_measured) {
  // Only E_measured's dimension is checked; the three arrays are matched by element count and read
  // in C order.
  if (E_measured.ndim() != 1 || E_measured.size() != sigma_measured.size() ||
      E_measured.size() != dsigma_measured.size()) {
    throw py::value_error("the measured E, sigma and dsigma are not 1-D arrays of one length");
  }
  // Only `points` is filled; every other field of the measurement keeps its default value.
  capture::Measurement measurement;
  for (py::ssize_t k = 0; k < E_measured.size(); ++k) {
    measurement.points.push_back({E_measured.data()[k], sigma_measured.data()[k],
                                  dsigma_measured.data()[k]});
  }
  return measurement;
}

// A comparison's parts: sigma, r, use (one per point), and each of
// capture::comparison_statistics by its name (an optional one None when there is none).
py::dict parts_of(const capture::Comparison& comparison) {
  // The keys are sigma, r and use, then one per statistic in comparison_statistics order. sigma
  // and r are read-only arrays with one element per compared point.
  py::dict parts;
  const auto& points = comparison.points;
  parts["sigma"] = read_only_column(points, [](const capture::ComparedPoint& p) { return p.sigma; });
  parts["r"] = read_only_column(points, [](const capture::ComparedPoint& p) { return p.r; });
  py::list uses;
  for (const capture::ComparedPoint& point : points) uses.append(use_name(point.use));
  parts["use"] = uses;
  for (const capture::ComparisonStatistic& statistic : capture::comparison_statistics) {
    parts[py::str(statistic.name.data(), statistic.name.size())] =
        statistic_value(statistic, comparison);
  }
  return parts;
}

// The comparison of the curve sigma(E) with the measured points, split at Bm.
py::dict compare(const DoubleArray& E, const DoubleArray& sigma, double Bm,
                 const DoubleArray& E_measured, const DoubleArray& sigma_measured,
                 const DoubleArray& dsigma_measured) {
  // E and sigma must be flat and of one length, because both spans below take E's size.
  if (E.ndim() != 1 || sigma.ndim() != 1 || E.size() != sigma.size()) {
    throw py::value_error("E and sigma are not 1-D arrays of one length");
  }
  // The points are copied out of the numpy arrays while the GIL is still held.
  const capture::Measurement measurement =
      measurement_of(E_measured, sigma_measured, dsigma_measured);
  const auto size = static_cast<std::size_t>(E.size());
  capture::Comparison comparison;
  {
    // The GIL is released only inside this block. The library reads the arrays' buffers, which the
    // arguments keep alive, and parts_of needs the GIL back because it builds Python objects.
    py::gil_scoped_release released;
    comparison = capture::compare({E.data(), size}, {sigma.data(), size}, Bm, measurement);
  }
  return parts_of(comparison);
}

// The comparison of a result, computed exactly at each measured energy, with the points.
py::dict compare_result(const capture::Result& result, const DoubleArray& E_measured,
                        const DoubleArray& sigma_measured, const DoubleArray& dsigma_measured) {
  const capture::Measurement measurement =
      measurement_of(E_measured, sigma_measured, dsigma_measured);
  capture::Comparison comparison;
  {
    py::gil_scoped_release released;
    // Released as in compare; the result is taken by const reference, so the library cannot change
    // it.
    comparison = capture::compare(result, measurement);
  }
  return parts_of(comparison);
}

// The energies the comparison of a result with the points searches its shift on.
py::array_t<double> shift_search_energies(const capture::Result& result,
                                          const DoubleArray& E_measured,
                                          const DoubleArray& sigma_measured,
                                          const DoubleArray& dsigma_measured) {
  const capture::Measurement measurement =
      measurement_of(E_measured, sigma_measured, dsigma_measured);
  std::vector<double> energies;
  {
    py::gil_scoped_release released;
    energies = capture::shift_search_energies(result, measurement);
  }
  // The array copies the energies, so the vector may go when the function returns; an empty vector
  // gives an empty array.
  return py::array_t<double>(static_cast<py::ssize_t>(energies.size()), energies.data());
}

// (V, R, hw) of each orientation of a deformed target.
std::vector<std::tuple<double, double, double>> oriented_bass_barriers(
    double A1, double Z1, double A2, double Z2, double beta2, double beta4) {
  std::vector<std::tuple<double, double, double>> barriers;
  // One (V, R, hw) tuple per barrier, in the order the library gives the orientations; pybind11
  // turns the vector into a list of tuples.
  for (const capture::SingleBarrier& b :
       capture::oriented_bass_barriers({A1, Z1, A2, Z2}, {beta2, beta4})) {
    barriers.emplace_back(b.V, b.R, b.hw);
  }
  return barriers;
}

std::tuple<double, double, double> bass_barrier(double A1, double Z1, double A2, double Z2) {
  // The reaction's single Bass barrier, unpacked into a tuple that Python receives as (V, R, hw).
  const capture::SingleBarrier barrier = capture::bass_barrier({A1, Z1, A2, Z2});
  return {barrier.V, barrier.R, barrier.hw};
}

py::array_t<double> wong_cross_sections(double V, double R, double hw, const DoubleArray& E) {
  // sigma takes E's shape. Each energy, read in C order, is evaluated on its own against the one
  // barrier {V, R, hw}.
  py::array_t<double> sigma(E.request().shape);
  double* out = sigma.mutable_data();
  for (py::ssize_t k = 0; k < E.size(); ++k) {
    out[k] = capture::wong_cross_section({V, R, hw}, E.data()[k]);
  }
  return sigma;
}

}  // namespace

void bind_measurements(py::module_& module) {
  // The MeasurementRecord class is registered first, before the functions that return one.
  bind_measurement_record(module);
  module.def("read_measurement", &read_measurement, py::arg("path"),
             py::arg("reaction") = py::none(),
             "A measured excitation function's file as a MeasurementRecord; reaction (A1, Z1, "
             "A2, Z2) stands for the file's own.");
  module.def("compare", &compare, py::arg("E"), py::arg("sigma"), py::arg("Bm"),
             py::arg("E_measured"), py::arg("sigma_measured"), py::arg("dsigma_measured"),
             "The parts of the comparison of a computed curve with measured points.");
  module.def("compare_result", &compare_result, py::arg("result"), py::arg("E_measured"),
             py::arg("sigma_measured"), py::arg("dsigma_measured"),
             "The parts of the comparison of a Result, computed at each measured energy, with "
             "measured points.");
  module.def("shift_search_energies", &shift_search_energies, py::arg("result"),
             py::arg("E_measured"), py::arg("sigma_measured"), py::arg("dsigma_measured"),
             "The energies (MeV, increasing) of the curve the comparison of a Result with "
             "measured points searches its shift on; empty after a shallow pocket.");
  // Gives (name, kind word, line_format, doc) for each statistic, in the same order in which
  // parts_of gives their keys.
  py::list statistics;
  for (const capture::ComparisonStatistic& statistic : capture::comparison_statistics) {
    statistics.append(py::make_tuple(std::string(statistic.name), kind_name(statistic.kind),
                                     statistic.line_format, std::string(statistic.doc)));
  }
  module.attr("comparison_statistics") = py::tuple(statistics);
  // bass_barrier gives the same (V, R, hw) that wong_cross_sections takes, so the tuple from the
  // first can be spread into the second.
  module.def("bass_barrier", &bass_barrier, py::arg("A1"), py::arg("Z1"), py::arg("A2"),
             py::arg("Z2"), "(V, R, hw) of the Bass potential's barrier: MeV, fm, MeV.");
  module.def("oriented_bass_barriers", &oriented_bass_barriers, py::arg("A1"), py::arg("Z1"),
             py::arg("A2"), py::arg("Z2"), py::arg("beta2"), py::arg("beta4"),
             "(V, R, hw) of the Bass barrier for each orientation of a deformed target.");
  module.def("wong_cross_sections", &wong_cross_sections, py::arg("V"), py::arg("R"),
             py::arg("hw"), py::arg("E"), "Wong's cross section (mb) at each energy E (MeV).");
}

}  // namespace capture_python
