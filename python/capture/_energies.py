"""Energies of one's choice: an energies string, or values in a frame, as the library
reads them (docs/physics.md gives the frames)."""

import numbers
from typing import Optional

import numpy as np

from . import _capture
from ._excerpt import excerpt

#: The frames' names, as the library lists them (energy_frames): Python's frame
#: arguments and a Result's attributes. The first, "Ecm", is the frame of a Result's
#: energies and of values given without a frame.
FRAMES = tuple(name for name, *_ in _capture.energy_frames)
CENTRE_OF_MASS = FRAMES[0]
# What a frame argument may be: a frame's name, or its word in an energy list ("E*").
_FRAME_SPELLINGS = FRAMES + tuple(word for _, word, *_ in _capture.energy_frames)
#: The most energies one call computes at: an energy list's, the library's.
MAX_ENERGIES = _capture.max_specified_energies
# numpy's kinds of real numbers: signed and unsigned integers, floating point. Booleans,
# complex numbers, datetimes, timedeltas, strings and objects are no energies.
_REAL_KINDS = "iuf"


def real_values(given, name: str, most: Optional[int] = None) -> np.ndarray:
    """`given`, a real number or an array (list, tuple, numpy array) of them, as an array
    of floats. TypeError saying what is accepted for anything else; ValueError for a
    masked array that hides some of its values (which ones it means is the caller's to
    say: its compressed() or filled()) and for more than `most` values, before any is
    converted."""
    if isinstance(given, numbers.Real) and not isinstance(given, (bool, np.generic)):
        return np.asarray(float(given))
    if np.ma.isMaskedArray(given):
        if np.ma.getmaskarray(given).any():
            raise ValueError(f"{name} = {excerpt(given)} has masked values: give the "
                             f"energies meant, such as its compressed()")
        given = np.ma.getdata(given)
    values = None if isinstance(given, (str, bytes)) else np.asarray(given)
    if values is None or values.dtype.kind not in _REAL_KINDS:
        raise TypeError(f"{name} = {excerpt(given)} is not a real number nor an array of "
                        f"them: give energies (MeV) as an int or float, or a list, tuple "
                        f"or numpy array of ints or floats")
    if most is not None and values.size > most:
        raise ValueError(f"{name} holds {values.size} energies, more than {most} energies, "
                         f"the most one call computes at: compute them in parts")
    return values.astype(float, copy=False)


def energies_text(energies, frame: Optional[str], name: str = "energies") -> Optional[str]:
    """The library's energy list of `energies`, the argument `name`: None for None; a
    string as it is (its frame written in it, "E*=30:50:1"), `frame` then None; values (a
    number or a one-dimensional array, MeV, increasing, at most MAX_ENERGIES) in `frame`,
    "Ecm" when None, written exactly. The library refuses what it cannot take with a
    ValueError saying why."""
    if energies is None:
        if frame is not None:
            raise ValueError(f"frame = {excerpt(frame)} needs energies")
        return None
    if isinstance(energies, str):
        if frame is not None:
            raise ValueError("an energies string names its frame itself, "
                             "as in \"E*=30:50:1\"; frame goes with values")
        return energies
    values = real_values(energies, name, MAX_ENERGIES)
    if values.ndim > 1:
        raise ValueError(f"{name} of shape {values.shape}: give a number or a "
                         f"one-dimensional array")
    frame = checked_frame(CENTRE_OF_MASS if frame is None else frame)
    # repr gives the shortest text that reads back as the same double.
    return f"{frame}=" + ",".join(repr(float(v)) for v in np.atleast_1d(values))


def checked_frame(frame: str) -> str:
    """`frame` when it names a frame ("E*" too); ValueError otherwise."""
    if frame not in _FRAME_SPELLINGS:
        raise ValueError(f"frame = {excerpt(frame)} is not one of {', '.join(map(repr, FRAMES))}")
    return frame


def listing_frames(function):
    """A decorator: writes the frames' names where the doc of `function` says {frames},
    as '"Ecm", "Elab" or "Estar"', so that the doc lists the frames the library has."""
    names = [f'"{name}"' for name in FRAMES]
    listed = " or ".join(filter(None, [", ".join(names[:-1]), names[-1]]))
    function.__doc__ = function.__doc__.replace("{frames}", listed)
    return function
