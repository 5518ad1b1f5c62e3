"""EXFOR entry files read by the library's X4 reader (docs/validation.md)."""

import os
import pathlib
from typing import List

from . import _capture
from ._measurement import Measurement, usable_subentries


class ExforSubentry(_capture.ExforSubentryRecord):
    """A usable subentry of an EXFOR entry: a heavy-ion fusion (FUS) or fission (F)
    excitation function.

    subentry: "D1041005" ("D1041005.2" for the second usable reaction of a subentry);
    pointer: its REACTION pointer (0 without); code: the REACTION code; process: "FUS" or
    "F"; reference: the entry's first REFERENCE code; authors: "M.Hugi et al.";
    conversions: what the reader converted or chose, one line each; measurement: the
    Measurement (c.m. MeV, mb).
    """

    def __init__(self, record: _capture.ExforSubentryRecord) -> None:
        super().__init__(record)
        self._measurement = Measurement._from_record(record.measurement)

    # The library's record gives the measurement as read; the package's Measurement
    # stands in its place.
    @property
    def measurement(self) -> Measurement:  # type: ignore[override]
        return self._measurement

    def __repr__(self) -> str:
        fields = ", ".join(f"{name}={getattr(self, name)!r}" for name, value
                           in vars(_capture.ExforSubentryRecord).items()
                           if isinstance(value, property))
        return f"ExforSubentry({fields})"


def exfor_subentries(path: "str | os.PathLike[str]") -> List[ExforSubentry]:
    """The usable subentries of the EXFOR entry file `path`, in the order of the file.
    A subentry holding what the reader cannot interpret or does not trust is left out
    with a CaptureWarning (code "subentry-left-out") naming its file, entry, subentry,
    line and what, and the others are read; a fault before the first subentry or in the
    first, which every other takes its reference and COMMON from, raises CaptureError
    (64) saying the same."""
    return [ExforSubentry(record) for record in usable_subentries(path, stacklevel=3)]


#: The EXFOR entries shipped with the package and their index (data/exfor/).
EXFOR_DIR = pathlib.Path(__file__).resolve().parent / "exfor"


def exfor_measurements() -> List[ExforSubentry]:
    """The usable subentries of every EXFOR entry shipped with the package, in the order
    of its index (by entry, then subentry)."""
    found = []
    for path in sorted(EXFOR_DIR.glob("*.x4")):
        found += exfor_subentries(path)
    return found
