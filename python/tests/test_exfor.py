"""The X4 reader held to an independent reading of every shipped subentry, the shipped
index and dictionary table held to their generators, and the reader's Python face."""

import csv
import math
import os
import subprocess
import sys
from decimal import Decimal

import pytest

import capture
from conftest import PROJECT

EXFOR = PROJECT / "data" / "exfor"
READINGS = PROJECT / "tests" / "data" / "exfor_readings"

# Where the reader and a reading differ beyond the tolerances below, and which is right.
# None does today. The readings write energies converted from the laboratory (and some
# given in c.m. with more digits) rounded to 1 keV, and uncertainties computed from
# components to two or three significant digits: a reading's number therefore stands for
# every value within half a unit of its last written digit, and the reader, which keeps
# every digit, is held to that interval where it is wider than the relative tolerance.
EXCEPTIONS = {}


def half_unit(text):
    """Half a unit of the last digit written in `text` ("1.25e+02" -> 0.005e+02)."""
    exponent = Decimal(text).as_tuple().exponent
    return 0.5 * 10.0 ** exponent


def within(value, written, relative):
    expected = float(written)
    return abs(value - expected) <= max(relative * abs(expected), half_unit(written))


def reading_rows(name):
    lines = [line.strip() for line in (READINGS / f"{name}.csv").read_text().splitlines()]
    rows = [line.split(",") for line in lines if line and not line.startswith("#")]
    assert rows[0] == ["Ecm_MeV", "sigma_mb", "dsigma_mb"]
    return rows[1:]


@pytest.fixture(scope="module")
def subentries():
    found = {}
    for path in sorted((EXFOR / "entries").glob("*.x4")):
        for subentry in capture.exfor_subentries(path):
            found[subentry.measurement.name] = subentry
    return found


def test_the_reader_finds_the_readings_subentries(subentries):
    with open(READINGS / "index.csv", newline="") as index:
        names = {row["file"][:-len(".csv")] for row in csv.DictReader(index)}
    assert len(names) == 184
    assert set(subentries) == names


def test_every_reading_is_reproduced(subentries):
    differences = {}
    for name, subentry in subentries.items():
        m = subentry.measurement
        rows = sorted(reading_rows(name), key=lambda row: (float(row[0]), float(row[1])))
        ours = sorted(zip(m.E, m.sigma, m.dsigma))
        found = []
        if len(rows) != len(ours):
            found.append(f"{len(ours)} points, the reading {len(rows)}")
        for (E, sigma, dsigma), (E_text, sigma_text, dsigma_text) in zip(ours, rows):
            if not within(E, E_text, 1e-6):
                found.append(f"E {E} against {E_text}")
            if not within(sigma, sigma_text, 1e-6):
                found.append(f"sigma {sigma} against {sigma_text}")
            if dsigma_text == "" and not math.isnan(dsigma):
                found.append(f"dsigma {dsigma} where the reading gives none")
            elif dsigma_text != "" and not within(dsigma, dsigma_text, 1e-3):
                found.append(f"dsigma {dsigma} against {dsigma_text}")
        if found:
            differences[name] = found[0]
    assert differences == EXCEPTIONS


def test_subentries_say_what_they_are_and_what_was_converted(subentries):
    s = subentries["6Li_28Si__O1950016"]
    assert (s.subentry, s.pointer, s.process) == ("O1950016", 1, "FUS")
    assert s.code == "14-SI-28(3-LI-6,FUS),,SIG,,,DERIV"
    assert (s.reference, s.authors) == ("J,NP/A,368,173,1981", "M.Hugi et al.")
    assert "energy EN (laboratory) to c.m.: E * 28/(6 + 28)" in s.conversions
    assert "uncertainty DATA-ERR in PER-CENT" in s.conversions
    m = s.measurement
    assert m.references == ["J,NP/A,368,173,1981 ; M.Hugi et al. (1981)"]
    assert m.sources[0].startswith("EXFOR O1950016 (entry O1950, subentry 016)")
    assert m.observable == "fusion (FUS)"
    # The same measurement, read by its subentry.
    one = capture.Measurement.read(EXFOR / "entries" / "O1950.x4", subentry="O1950016")
    assert one.name == m.name and (one.E == m.E).all() and (one.sigma == m.sigma).all()


def test_a_subentry_is_read_only_and_its_repr_gives_each_attribute(subentries):
    s = subentries["6Li_28Si__O1950016"]
    with pytest.raises(AttributeError):
        s.code = "x"
    text = repr(s)
    assert text.startswith("ExforSubentry(subentry='O1950016', pointer=1, "
                           "code='14-SI-28(3-LI-6,FUS),,SIG,,,DERIV', process='FUS', ")
    assert "conversions=('" in text
    assert text.endswith(", measurement=<capture.Measurement 6Li_28Si__O1950016: 6Li+28Si, "
                         f"{len(s.measurement)} points {s.measurement.E.min():g} to "
                         f"{s.measurement.E.max():g} MeV, fusion (FUS)>)")


def test_a_subentry_the_reader_does_not_take_says_why():
    with pytest.raises(capture.CaptureError, match=r"subentry O1950002: not a usable cross "
                                                    r"section: process X"):
        capture.Measurement.read(EXFOR / "entries" / "O1950.x4", subentry="O1950002")
    with pytest.raises(capture.CaptureError, match="no such usable subentry"):
        capture.Measurement.read(EXFOR / "entries" / "O1950.x4", subentry="O1950999")
    with pytest.raises(ValueError, match="has 6 usable subentries: name one"):
        capture.Measurement.read(EXFOR / "entries" / "E2413.x4")


def test_a_subentry_left_out_warns_saying_where_and_the_others_are_read(tmp_path):
    typo = tmp_path / "typo.x4"
    typo.write_text((EXFOR / "entries" / "E2413.x4").read_text().replace(
        "      138.8         4.", "      138.8        4.O"))
    where = (f"file {typo}, entry E2413, subentry E2413006, line 139: '4.O' is not a number "
             "(DATA)")
    with pytest.warns(capture.CaptureWarning) as warned:
        usable = capture.exfor_subentries(typo)
    assert [w.message.code for w in warned] == ["subentry-left-out"]
    assert str(warned[0].message) == where + "; the subentry is left out"
    assert [s.subentry for s in usable] == ["E2413002", "E2413003", "E2413004", "E2413005",
                                            "E2413007"]
    assert len(capture.Measurement.read(typo, subentry="E2413007")) == 9
    with pytest.raises(capture.CaptureError) as failure:
        capture.Measurement.read(typo, subentry="E2413006")
    assert str(failure.value).endswith(where)


def test_a_subentry_is_named_by_a_str_or_an_int_and_quoted(tmp_path):
    # A numeric entry, as those of neutron data are numbered.
    numeric = tmp_path / "12345.x4"
    numeric.write_text((EXFOR / "entries" / "E2413.x4").read_text().replace("E2413", "12345"))
    by_int = capture.Measurement.read(numeric, subentry=12345006)
    assert (by_int.E == capture.Measurement.read(numeric, subentry="12345006").E).all()
    for wrong, error in [(True, TypeError), (12345.006, TypeError), (-5, ValueError)]:
        with pytest.raises(error, match=r"subentry = .*'E2413006'.* int such as 12345002"):
            capture.Measurement.read(numeric, subentry=wrong)
    # The name given is quoted bounded and escaped: a NUL, an escape, a megabyte.
    for name, shown in [("123\x00\x1b[2J", r"'123\x00\x1b[2J'"),
                        ("9" * 10**6, "'" + "9" * 40 + "'...")]:
        with pytest.raises(capture.CaptureError) as failure:
            capture.Measurement.read(numeric, subentry=name)
        assert str(failure.value).endswith(f"no such usable subentry {shown} in the entry")


def generated(tool, source, tmp_path):
    output = tmp_path / "generated"
    run = subprocess.run([sys.executable, str(PROJECT / "tools" / "exfor" / tool), str(source),
                          str(output)], capture_output=True, text=True,
                         env={**os.environ, "PYTHONPATH": os.pathsep.join(sys.path)})
    assert run.returncode == 0, run.stderr
    return output.read_text()


def test_the_shipped_index_and_dictionary_table_are_their_generators_output(tmp_path):
    assert generated("make_exfor_index.py", EXFOR / "entries", tmp_path) == \
        (EXFOR / "index.csv").read_text()
    assert generated("make_exfor_tables.py", EXFOR / "dictionary", tmp_path) == \
        (PROJECT / "src" / "measured" / "exfor_dictionary.inc").read_text()


def test_compare_prints_a_line_per_usable_subentry():
    program = os.environ.get("CAPTURE_PROGRAM")
    if not program:
        pytest.skip("CAPTURE_PROGRAM is not set")
    from capture._default_table import PATH as table
    entry = EXFOR / "entries" / "E2413.x4"
    run = subprocess.run([program, "--compare", str(entry), "--table", str(table)],
                         capture_output=True, text=True)
    assert run.returncode == 0, run.stderr
    lines = run.stdout.splitlines()
    assert [line.split()[0] for line in lines] == [
        f"reaction={s.measurement.name}" for s in capture.exfor_subentries(entry)]
    one = subprocess.run([program, "--compare", f"{entry}:E2413006", "--table", str(table)],
                         capture_output=True, text=True)
    assert one.returncode == 0, one.stderr
    assert one.stdout.splitlines() == [lines[4]]
