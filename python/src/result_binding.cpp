// capture::Result as capture.Result, and its Barrier. The arrays are read-only numpy views
// of the Result's own vectors, which the Python object keeps alive: nothing is copied.

#include <pybind11/numpy.h>
#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include <cmath>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "bindings.h"
#include "capture/files.h"
#include "capture/result.h"

namespace py = pybind11;

namespace capture_python {
namespace {

// A Barrier with what it knows: a shallow pocket stops the computation after the radial
// scan, whose values alone are then known.
struct KnownBarrier {
  // Always holds every number the Result had, including ones the computation never reached.
  capture::Barrier values;
  // False after a shallow pocket: only fields marked from_scan are then shown; the rest read as
  // None.
  bool complete = false;
};

// Reads the field through its member pointer. For example, a shallow-pocket barrier asked for a
// field with from_scan false gives None, while a from_scan field gives its float.
py::object field_value(const KnownBarrier& barrier, const capture::BarrierField& field) {
  if (!barrier.complete && !field.from_scan) return py::none();
  return py::float_(barrier.values.*field.value);
}

// The same values, NaN matching NaN: what the computation found is the same.
bool same_values(const KnownBarrier& a, const KnownBarrier& b) {
  // A complete and a shallow-pocket barrier differ even when every stored number agrees.
  if (a.complete != b.complete) return false;
  for (const capture::BarrierField& field : capture::barrier_fields) {
    const double x = a.values.*field.value, y = b.values.*field.value;
    // `==` is false for NaN against NaN, so the explicit isnan test makes two barriers with NaN in
    // the same field equal. Hidden (None) fields are compared too.
    if (!(x == y || (std::isnan(x) && std::isnan(y)))) return false;
  }
  return true;
}

py::dict as_dict(const KnownBarrier& barrier) {
  py::dict values;
  // The name is a view, so the key is built from its data and size rather than relying on a
  // terminating null.
  for (const capture::BarrierField& field : capture::barrier_fields) values[py::str(field.name.data(), field.name.size())] = field_value(barrier, field);
  return values;
}

// A read-only array over `count` elements at `first`, `stride` bytes apart (with a second
// dimension of `columns` contiguous elements when it is given), kept alive by `owner`. With
// no elements, `first` may be null: the array is then an empty one of its own.
template <class T>
py::array_t<T> view(const T* first, std::size_t count, std::size_t stride, py::handle owner,
                    std::size_t columns = 0) {
  // First dimension: `count` items, `stride` bytes apart in the owner's memory.
  std::vector<py::ssize_t> shape{static_cast<py::ssize_t>(count)};
  std::vector<py::ssize_t> strides{static_cast<py::ssize_t>(stride)};
  // The optional second dimension walks the contiguous elements inside one item, one element size
  // apart.
  if (columns > 0) {
    shape.push_back(static_cast<py::ssize_t>(columns));
    strides.push_back(sizeof(T));
  }
  // Passing `owner` as the base makes numpy hold a reference to it, so the vectors the view points
  // into outlive the array.
  py::array_t<T> array(shape, strides, first, owner);
  // Python cannot change the Result's vectors through the view.
  array.attr("setflags")(py::arg("write") = false);
  return array;
}

// One member of each point of a vector of points, as a view.
template <class Point>
py::array_t<double> member_view(py::handle owner, const std::vector<Point>& points,
                                double Point::*member) {
  // The stride is sizeof(Point), so each step moves from one point's member to the same member of
  // the next. For an empty vector front() cannot be taken, hence the null pointer.
  return view(points.empty() ? nullptr : &(points.front().*member), points.size(), sizeof(Point),
              owner);
}

// Two members of each point, as the pair of views a named tuple is made of.
template <class Point>
py::tuple views_of(py::handle owner, const std::vector<Point>& points, double Point::*first,
                   double Point::*second) {
  return py::make_tuple(member_view(owner, points, first), member_view(owner, points, second));
}

// The properties take the Python handle rather than the Result so that the same handle can be the
// owner of the views they make.
const capture::Result& result_of(py::handle self) {
  return self.cast<const capture::Result&>();
}

// l_max is derived from wave_count - 1 rather than stored, so it is a new array and not a view.
// For example, a wave_count of 11 gives 10; a wave_count of 0 gives -1.
py::array_t<int> last_waves(const capture::Result& result) {
  py::array_t<int> l_max(static_cast<py::ssize_t>(result.energies.size()));
  auto out = l_max.mutable_unchecked<1>();
  for (std::size_t k = 0; k < result.energies.size(); ++k) {
    out(static_cast<py::ssize_t>(k)) = result.energies[k].wave_count - 1;
  }
  // Read-only like the views, so all of Result's arrays behave alike.
  l_max.attr("setflags")(py::arg("write") = false);
  return l_max;
}

// The paths of the files written, in the order the documents list them.
std::vector<std::filesystem::path> write(const capture::Result& result, py::handle given) {
  const std::filesystem::path directory = path_argument(given, "directory");
  // Python's own call, so that a directory that cannot be made is an OSError.
  py::module_::import("os").attr("makedirs")(directory, py::arg("exist_ok") = true);
  {
    // Other Python threads may run while the files are written; only C++ objects are used inside
    // this block.
    py::gil_scoped_release released;
    capture::write_files(result, directory.string());
  }
  // Paths are built from the file list, not from what was written, so a shallow-pocket result
  // lists its files too.
  std::vector<std::filesystem::path> paths;
  for (const capture::OutputFile& file : capture::output_files()) {
    paths.push_back(directory / file.name);
  }
  // The run record is always last, after the output files.
  paths.push_back(directory / capture::run_record_name);
  return paths;
}

}  // namespace

void bind_result(py::module_& module) {
  // A comma-separated list of the from_scan names for the docstring, e.g. "B0, RB0" for two such
  // fields.
  std::string scan_fields;
  for (const capture::BarrierField& field : capture::barrier_fields) {
    if (!field.from_scan) continue;
    if (!scan_fields.empty()) scan_fields += ", ";
    scan_fields += field.name;
  }
  const std::string barrier_doc =
      "The barrier, pocket and compound-nucleus numbers of a reaction.\n\nThe radial scan "
      "finds " + scan_fields + "; the others are None when the computation ended on a "
      "shallow pocket.";
  // KnownBarrier is what Python sees as Barrier; Result's `barrier` property makes one on each
  // access.
  py::class_<KnownBarrier> barrier(module, "Barrier", barrier_doc.c_str());
  py::tuple names(std::size(capture::barrier_fields));
  for (std::size_t i = 0; i < std::size(capture::barrier_fields); ++i) {
    const capture::BarrierField& field = capture::barrier_fields[i];
    names[i] = std::string(field.name);
    // Each property's docstring is the unit, then the field's own description.
    const std::string doc = std::string(field.unit) + ", " + std::string(field.doc);
    // The names are string literals, so their views end in a null character.
    barrier.def_property_readonly(
        field.name.data(), [&field](const KnownBarrier& b) { return field_value(b, field); },
        doc.c_str());
  }
  // A class attribute: the names in table order, which is also the order of as_dict and of repr.
  barrier.attr("fields") = names;
  // The names known after a shallow pocket, for the package's table and stubs.
  py::list scan_names;
  for (const capture::BarrierField& field : capture::barrier_fields) {
    if (field.from_scan) scan_names.append(std::string(field.name));
  }
  barrier.attr("scan_fields") = py::tuple(scan_names);
  // The names whose errors input_errors() gives.
  py::list input_error_names;
  for (const capture::BarrierField& field : capture::barrier_fields) {
    if (field.input_error) input_error_names.append(std::string(field.name));
  }
  barrier.attr("input_error_fields") = py::tuple(input_error_names);
  barrier.def("as_dict", &as_dict, "The values by name, in the order of Barrier.fields.")
      .def("__eq__", &same_values)
      .def("__repr__", [](const KnownBarrier& b) {
        std::string text;
        for (const capture::BarrierField& field : capture::barrier_fields) {
          // The first field opens the text with "Barrier(", and each later one is preceded by ",
          // ", giving e.g. "Barrier(B0=…, RB0=…, …)".
          text += text.empty() ? "Barrier(" : ", ";
          text +=
              std::string(field.name) + "=" + py::repr(field_value(b, field)).cast<std::string>();
        }
        return text + ")";
      });
  // Python needs equal objects to hash equally, and no hash is defined here, so Barrier instances
  // are left unhashable.
  barrier.attr("__hash__") = py::none();

  py::list end_names;
  // The end names in the order of capture::ends.
  for (const capture::End end : capture::ends) end_names.append(std::string(capture::end_name(end)));
  module.attr("ends") = py::tuple(end_names);

  py::class_<capture::Result>(
      module, "Result",
      R"(A reaction's computation: everything the console program writes, as arrays.

Made by capture.compute and capture.compute_many. Attributes:
    reaction: the Reaction (projectile, target).
    end: "complete", or "shallow_pocket" when the computation stopped after the
        radial scan because the capture pocket is shallower than 1 MeV.
    barrier: the Barrier numbers.
    potential: Potential (r in fm, V in MeV) of the radial scan.
    barrier_distribution: BarrierDistribution (B in MeV, D in 1/MeV).
    energies: centre-of-mass energies E (MeV), in steps of 0.5 MeV.
    sigma: capture cross section (mb) at each energy.
    transmission: T[E, L], shape (len(energies), 151), 0 beyond that energy's l_max.
    l_max: the last partial wave computed at each energy.
    warnings: CaptureWarning for each number that is not physical, why, and what to do.

The arrays are read-only views of the result's own values. A shallow-pocket result has
no energies and no barrier distribution.)")
      .def_property_readonly(
          "end",
          [](const capture::Result& r) { return std::string(capture::end_name(r.end)); },
          "\"complete\", or \"shallow_pocket\": the computation stopped after the radial scan "
          "because the capture pocket is shallower than 1 MeV.")
      .def_property_readonly(
          "barrier",
          [](const capture::Result& r) {
            // A fresh copy of the barrier on each access; it is complete only when the computation
            // ended on End::Complete.
            return KnownBarrier{r.barrier, r.end == capture::End::Complete};
          },
          "The Barrier numbers.")
      .def_property_readonly("_nuclei",
                             [](const capture::Result& r) {
                               // Nested (A, Z) pairs, the same shape as parse_reaction returns.
                               return py::make_tuple(py::make_tuple(r.reaction.A1, r.reaction.Z1),
                                                     py::make_tuple(r.reaction.A2, r.reaction.Z2));
                             })
      .def_property_readonly("_potential",
                             [](py::handle self) {
                               // `self` becomes the owner of both views, so the Result object
                               // stays alive as long as r or V does.
                               return views_of(self, result_of(self).potential,
                                               &capture::PotentialPoint::r,
                                               &capture::PotentialPoint::V);
                             })
      .def_property_readonly("_barrier_distribution",
                             [](py::handle self) {
                               return views_of(self, result_of(self).distribution,
                                               &capture::DistributionPoint::B,
                                               &capture::DistributionPoint::D);
                             })
      .def_property_readonly(
          "energies",
          [](py::handle self) {
            return member_view(self, result_of(self).energies, &capture::EnergyPoint::E);
          },
          "Centre-of-mass energies E (MeV), in steps of 0.5 MeV.")
      .def_property_readonly(
          "sigma",
          [](py::handle self) {
            return member_view(self, result_of(self).energies, &capture::EnergyPoint::sigma);
          },
          "Capture cross section (mb) at each energy.")
      .def_property_readonly(
          "transmission",
          [](py::handle self) {
            const auto& energies = result_of(self).energies;
            // Rows start at each point's T array, sizeof(EnergyPoint) bytes apart, and each row's
            // max_partial_wave + 1 doubles are contiguous. For example, three energies give a
            // shape of (3, max_partial_wave + 1) with no data copied.
            return view(energies.empty() ? nullptr : energies.front().T.data(), energies.size(),
                        sizeof(capture::EnergyPoint), self, capture::max_partial_wave + 1);
          },
          "T[E, L], shape (len(energies), 151): the transmission of partial wave L at each "
          "energy, 0 beyond that energy's l_max.")
      .def_property_readonly("l_max", &last_waves, "The last partial wave computed at each energy.")
      .def_property_readonly("_warnings",
                             [](const capture::Result& r) {
                               py::list warnings;
                               for (const capture::Warning& w : r.warnings) {
                                 // Each warning becomes a (code, message) tuple in a new list
                                 // built on every access.
                                 warnings.append(py::make_tuple(w.code, w.message));
                               }
                               return warnings;
                             })
      .def("write", &write, py::arg("directory"),
           R"(Writes "Potential.DAT", "Bdis.dat", "T.dat" and "sigma_cap.DAT" into
`directory` (str or os.PathLike, made if missing), byte for byte as the console program
writes them for this reaction, then the run record "run.txt" (the numbers of the run,
for the tools that draw it), and returns their paths. A file that gets no record (a
shallow-pocket result writes only "Potential.DAT") is made empty when missing and left
as it was otherwise, as a console run leaves it. Raises CaptureError when a file cannot
be written, and at once, writing nothing, while another run or call writes the directory
(diagnostic 75).)");
}

}  // namespace capture_python
