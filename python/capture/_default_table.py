"""NuclideTable.default(): the table the package ships, loaded once; and what every
`table=` argument takes."""

import functools
import os
import pathlib
from typing import Union

from ._capture import NuclideTable

#: The default table, written at build time by the project's make_nuclide_table.
PATH = pathlib.Path(__file__).with_name("WS4_Beta4.txt")


@functools.lru_cache(maxsize=None)
def default_table():
    """The default nuclide table the package ships (what make_nuclide_table writes),
    loaded on the first call and shared afterwards."""
    if not PATH.is_file():
        raise FileNotFoundError(f"the package's default table {PATH} is missing; "
                                f"rebuild the package (make python)")
    return NuclideTable(PATH)


#: What `table=` takes: a NuclideTable, the path of a table file, or None for the default.
TableLike = Union[NuclideTable, str, "os.PathLike[str]", None]


def table_of(value):
    """The NuclideTable that a `table=` argument names: itself, the table read from a
    path (str or os.PathLike), or the default table for None."""
    if value is None:
        return default_table()
    if isinstance(value, NuclideTable):
        return value
    if isinstance(value, (str, os.PathLike)):
        return NuclideTable(value)
    raise TypeError(f"table = {value!r} is not a nuclide table: give a capture.NuclideTable, "
                    f"the path of a table file (str or os.PathLike), or None for the default "
                    f"table")
