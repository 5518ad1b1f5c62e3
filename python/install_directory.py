"""Prints the directory under PREFIX where a Python finds the installed package.

usage: python3 install_directory.py PREFIX

The Python of PREFIX when it has one (a virtual environment, a Python installed
there); otherwise the directory of this interpreter's search path that lies under
PREFIX/lib (Debian's /usr/local/lib/python3.X/dist-packages for /usr/local); otherwise
PREFIX/lib/python3.X/site-packages, for PYTHONPATH.
"""

import os
import subprocess
import sys
import sysconfig


def prefix_python_directory(prefix):
    python = os.path.join(prefix, "bin", "python3")
    if not os.access(python, os.X_OK):
        return None
    query = "import sys, sysconfig; print('%d.%d' % sys.version_info[:2]); " \
            "print(sysconfig.get_path('platlib'))"
    answer = subprocess.run([python, "-c", query], capture_output=True, text=True, check=True)
    version, directory = answer.stdout.splitlines()
    built_for = "%d.%d" % sys.version_info[:2]
    if version != built_for:
        sys.exit(f"{python} is Python {version}; the package is built for Python {built_for}")
    return directory if in_library(directory, prefix) else None


def in_library(directory, prefix):
    """Whether directory is PREFIX/lib...: Debian's Python of /usr answers
    /usr/local/lib/..., which belongs to the prefix /usr/local."""
    relative = os.path.relpath(os.path.realpath(directory), os.path.realpath(prefix))
    return relative.split(os.sep)[0] in ("lib", "lib64")


def searched_directory(prefix):
    for entry in sys.path:
        if entry.endswith(("site-packages", "dist-packages")) and in_library(entry, prefix):
            return entry
    return None


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    prefix = sys.argv[1]
    directory = prefix_python_directory(prefix) or searched_directory(prefix)
    if directory is None:
        directory = sysconfig.get_path("platlib", "posix_prefix",
                                       {"base": prefix, "platbase": prefix})
    print(directory)


if __name__ == "__main__":
    main()
