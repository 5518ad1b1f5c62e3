"""The files the package ships beside its modules, read as data that may have been damaged
since the build (a cut copy, an edit, something else planted under the name): opened
without blocking, a regular file only, at most MAX_BYTES. Each fault names the file and
says to rebuild the package."""

import os
import pathlib
import stat

#: The most bytes a file of the package read here may hold: far beyond the largest,
#: mass_errors.csv (about 60 kB).
MAX_BYTES = 4 << 20


def damaged(path: pathlib.Path, why: str) -> str:
    """The message of a fault of the package's file `path`."""
    return f"the package's file {path} {why}: rebuild the package (make python)"


def read_text(path: pathlib.Path) -> str:
    """The text of the package's file `path`. FileNotFoundError when it is missing,
    OSError when it is not a regular file, is longer than MAX_BYTES or cannot be read,
    ValueError when it is not UTF-8; each naming the file."""
    try:
        # A named pipe opens at once without blocking, and is then refused.
        descriptor = os.open(path, os.O_RDONLY | os.O_NONBLOCK | os.O_CLOEXEC)
    except FileNotFoundError:
        raise FileNotFoundError(damaged(path, "is missing")) from None
    except OSError as error:
        raise OSError(damaged(path, f"cannot be opened ({error.strerror})")) from None
    with os.fdopen(descriptor, "rb") as file:
        if not stat.S_ISREG(os.fstat(descriptor).st_mode):
            raise OSError(damaged(path, "is not a regular file"))
        try:
            content = file.read(MAX_BYTES + 1)
        except OSError as error:
            raise OSError(damaged(path, f"cannot be read ({error.strerror})")) from None
    if len(content) > MAX_BYTES:
        raise OSError(damaged(path, f"is longer than {MAX_BYTES} bytes"))
    try:
        return content.decode("utf-8")
    except UnicodeDecodeError:
        raise ValueError(damaged(path, "is not UTF-8 text")) from None
