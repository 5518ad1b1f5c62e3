// capture::Error becomes capture.CaptureError, its diagnostic's number in `.number`; and
// the arguments every binding takes alike, refused with a TypeError that says what they
// must be.

#include <pybind11/stl/filesystem.h>

#include <exception>
#include <filesystem>
#include <string>

#include "bindings.h"

namespace py = pybind11;

namespace capture_python {
namespace {

py::handle error_type;

}  // namespace

py::object capture_error(const capture::Error& failure) {
  // The instance is made by calling the type, as Python raises it.
  py::object instance = error_type(failure.what());
  instance.attr("number") = failure.number();
  return instance;
}

std::filesystem::path path_argument(py::handle value, const char* name) {
  const py::module_ os = py::module_::import("os");
  if (!py::isinstance<py::str>(value) && !py::isinstance(value, os.attr("PathLike"))) {
    throw py::type_error(std::string(name) + " = " + py::repr(value).cast<std::string>() +
                         " is not a path: give a str or an os.PathLike");
  }
  return value.cast<std::filesystem::path>();
}

std::string text_argument(py::handle value, const char* name) {
  if (!py::isinstance<py::str>(value)) {
    throw py::type_error(std::string(name) + " = " + py::repr(value).cast<std::string>() +
                         " is not a str");
  }
  return value.cast<std::string>();
}

void bind_errors(py::module_& module) {
  static py::exception<capture::Error> error(module, "CaptureError", PyExc_RuntimeError);
  error_type = error;
  error.attr("__doc__") =
      "A failure that would end a console run: str() is the diagnostic line the console "
      "program prints, `number` its number (the console program's exit status).";
  error.attr("number") = py::none();
  py::register_exception_translator([](std::exception_ptr failure) {
    try {
      if (failure) std::rethrow_exception(failure);
    } catch (const capture::Error& e) {
      PyErr_SetObject(error_type.ptr(), capture_error(e).ptr());
    }
  });
}

}  // namespace capture_python
