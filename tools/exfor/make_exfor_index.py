#!/usr/bin/env python3
"""make_exfor_index.py ENTRIES_DIR OUTPUT

Writes the index of the EXFOR entries shipped in data/exfor/entries/ (data/exfor/index.csv):
one row per usable subentry as the package's X4 reader reads it, in the order of the
entries' names and of the subentries in each. Columns: name, file, subentry, process,
Zp, Ap, Zt, At, points, Emin and Emax (c.m. MeV), lower_bound (why the data bound capture
from below, empty where they do not), reference, authors. Needs the package `capture` on
PYTHONPATH; a test holds the committed index to its output.
"""

import csv
import pathlib
import sys

import capture
from capture._system_class import lower_bound

COLUMNS = ["name", "file", "subentry", "process", "Zp", "Ap", "Zt", "At", "points",
           "Emin", "Emax", "lower_bound", "reference", "authors"]


def rows(entries):
    for path in sorted(pathlib.Path(entries).glob("*.x4")):
        for subentry in capture.exfor_subentries(path):
            m = subentry.measurement
            r = m.reaction
            yield {"name": m.name, "file": path.name, "subentry": subentry.subentry,
                   "process": subentry.process, "Zp": round(r.projectile.Z),
                   "Ap": round(r.projectile.A), "Zt": round(r.target.Z), "At": round(r.target.A),
                   "points": len(m), "Emin": f"{m.E.min():.3f}", "Emax": f"{m.E.max():.3f}",
                   "lower_bound": lower_bound(r, subentry.process == "F"),
                   "reference": subentry.reference, "authors": subentry.authors}


def main(arguments):
    if len(arguments) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    with open(arguments[1], "w", newline="") as index:
        writer = csv.DictWriter(index, COLUMNS, lineterminator="\n")
        writer.writeheader()
        writer.writerows(rows(arguments[0]))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
