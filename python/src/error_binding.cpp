// capture::Error becomes capture.CaptureError, its diagnostic's number in `.number`.

#include <exception>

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
