// capture::Error becomes capture.CaptureError, its diagnostic's number in `.number`.

#include <exception>

#include "bindings.h"
#include "capture/error.h"

namespace py = pybind11;

namespace capture_python {

void bind_errors(py::module_& module) {
  static py::exception<capture::Error> error(module, "CaptureError", PyExc_RuntimeError);
  error.attr("__doc__") =
      "A failure that would end a console run: str() is the diagnostic line the console "
      "program prints, `number` its number (the console program's exit status).";
  error.attr("number") = py::none();
  py::register_exception_translator([](std::exception_ptr failure) {
    try {
      if (failure) std::rethrow_exception(failure);
    } catch (const capture::Error& e) {
      // py::exception's own call sets the error; the instance is made by calling the type.
      py::object instance = py::handle(error.ptr())(e.what());
      instance.attr("number") = e.number();
      PyErr_SetObject(error.ptr(), instance.ptr());
    }
  });
}

}  // namespace capture_python
