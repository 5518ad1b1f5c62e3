"""EXFOR entry files read by the library's X4 reader (docs/validation.md)."""

import dataclasses
import numbers
import os
import pathlib
import warnings
from typing import List, Tuple, Union

from . import _capture
from ._excerpt import excerpt
from ._measurement import Measurement
from ._warning import CaptureWarning


@dataclasses.dataclass(frozen=True)
class ExforSubentry:
    """A usable subentry of an EXFOR entry: a heavy-ion fusion (FUS) or fission (F)
    excitation function.

    subentry: "D1041005" ("D1041005.2" for the second usable reaction of a subentry);
    pointer: its REACTION pointer (0 without); code: the REACTION code; process: "FUS" or
    "F"; reference: the entry's first REFERENCE code; authors: "M.Hugi et al.";
    conversions: what the reader converted or chose, one line each; measurement: the
    Measurement (c.m. MeV, mb).
    """

    subentry: str
    pointer: int
    code: str
    process: str
    reference: str
    authors: str
    conversions: Tuple[str, ...]
    measurement: Measurement


def _subentry(parts) -> ExforSubentry:
    return ExforSubentry(subentry=parts["subentry"], pointer=parts["pointer"],
                         code=parts["code"], process=parts["process"],
                         reference=parts["reference"], authors=parts["authors"],
                         conversions=tuple(parts["conversions"]),
                         measurement=Measurement._from_parts(parts["measurement"]))


def exfor_subentries(path: "str | os.PathLike[str]") -> List[ExforSubentry]:
    """The usable subentries of the EXFOR entry file `path`, in the order of the file.
    A subentry holding what the reader cannot interpret or does not trust is left out
    with a CaptureWarning (code "subentry-left-out") naming its file, entry, subentry,
    line and what, and the others are read; a fault before the first subentry or in the
    first, which every other takes its reference and COMMON from, raises CaptureError
    (64) saying the same."""
    usable, left_out = _capture.exfor_subentries(os.fspath(path))
    for code, message in left_out:
        warnings.warn(CaptureWarning(message, code), stacklevel=2)
    return [_subentry(parts) for parts in usable]


def subentry_name(subentry: Union[str, int]) -> str:
    """A subentry as the reader names it: a str ("E2413006", "E2413006.2" for the second
    reaction of a subentry), or the int of a numeric one (12345002)."""
    if isinstance(subentry, str):
        return subentry
    if isinstance(subentry, numbers.Integral) and not isinstance(subentry, bool):
        if subentry < 0:
            raise ValueError(f"subentry = {excerpt(subentry)} is below 0: a subentry number "
                             "is a str such as 'E2413006' or an int such as 12345002")
        return str(int(subentry))
    raise TypeError(f"subentry = {excerpt(subentry)} is not a subentry: give it as a str "
                    "such as 'E2413006', or a numeric one as an int such as 12345002")


def read_exfor(path: "str | os.PathLike[str]", subentry: Union[str, int]) -> Measurement:
    """The measurement of one subentry of an EXFOR entry file."""
    return Measurement._from_parts(
        _capture.read_exfor_measurement(os.fspath(path), subentry_name(subentry)))


#: The EXFOR entries shipped with the package and their index (data/exfor/).
EXFOR_DIR = pathlib.Path(__file__).resolve().parent / "exfor"


def exfor_measurements() -> List[ExforSubentry]:
    """The usable subentries of every EXFOR entry shipped with the package, in the order
    of its index (by entry, then subentry)."""
    found = []
    for path in sorted(EXFOR_DIR.glob("*.x4")):
        found += exfor_subentries(path)
    return found
