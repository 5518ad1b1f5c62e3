"""The extension module, its stub and the default nuclide table, built by the project's
CMake tree for the Python that runs this build; pyproject.toml holds the package's
metadata."""

import os
import pathlib
import shutil
import subprocess
import sys

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

ROOT = pathlib.Path(__file__).resolve().parent


class CMakeBuild(build_ext):
    def build_extension(self, ext):
        import pybind11

        build = pathlib.Path(self.build_temp).resolve() / "cmake"
        subprocess.run(["cmake", "-S", str(ROOT), "-B", str(build), "-DCMAKE_BUILD_TYPE=Release",
                        "-DCAPTURE_PYTHON=ON", "-DBUILD_TESTING=OFF",
                        f"-DPython3_EXECUTABLE={sys.executable}",
                        f"-Dpybind11_DIR={pybind11.get_cmake_dir()}"], check=True)
        jobs = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL", "2")
        subprocess.run(["cmake", "--build", str(build), "--target", "python_package", "-j", jobs],
                       check=True)
        module = pathlib.Path(self.get_ext_fullpath(ext.name))
        module.parent.mkdir(parents=True, exist_ok=True)
        built = build / "python" / "capture"
        shutil.copyfile(built / module.name, module)
        shutil.copyfile(built / "WS4_Beta4.txt", module.parent / "WS4_Beta4.txt")
        # The stub as the build wrote it, over the source's template.
        shutil.copyfile(built / "_capture.pyi", module.parent / "_capture.pyi")


setup(ext_modules=[Extension("capture._capture", sources=[])],
      cmdclass={"build_ext": CMakeBuild},
      # Apart from the CMake build of `make`, which uses build/ itself.
      options={"build": {"build_base": "build/setuptools"}})
