"""The package's API: reactions and nuclei, results, warnings, errors and the default table."""

import ast
import gc
import os
import pathlib
import pickle
import re
import subprocess
import sys
import warnings

import numpy as np
import pytest

import capture
from conftest import PROJECT, reference_table_text


def same_result(a, b):
    return (a.reaction == b.reaction and a.end == b.end and a.barrier == b.barrier and
            all(np.array_equal(x, y, equal_nan=True) for x, y in (
                (a.energies, b.energies), (a.sigma, b.sigma), (a.l_max, b.l_max),
                (a.transmission, b.transmission), (a.potential.V, b.potential.V),
                (a.barrier_distribution.D, b.barrier_distribution.D))))


def test_one_reaction_in_every_notation(reference_table):
    # Every text a line of a batch's list takes, through the one parser.
    given = [("48Ca+248Cm",), (" 48ca + 248CM",), (capture.Reaction.parse("48Ca 248Cm"),),
             ("48 20 248 96",), ("48, 20, 248, 96",), ("48 20 248 96 99 abc",),
             (("48Ca", "248Cm"),), ("48Ca", "248Cm"), ((48, 20), (248.0, 96)),
             (capture.Nucleus(48, 20), capture.Nucleus.parse("Cm-248"))]
    results = [capture.compute(*reaction, table=reference_table) for reaction in given]
    assert str(results[0].reaction) == "48Ca+248Cm"
    assert results[0].reaction == ((48, 20), (248, 96))
    assert all(same_result(results[0], other) for other in results[1:])
    many = capture.compute_many([text for (text,) in given[:6]], reference_table)
    assert all(same_result(results[0], other) for other in many.results)


@pytest.mark.parametrize("projectile, error", [
    ("Xx99", ValueError), ("48", ValueError), ("", ValueError), ("1Ca", ValueError),
    ((-4, 2), ValueError), ((0, 0), ValueError), ((4, 5), ValueError), ((16, -1), ValueError),
    ((float("nan"), 8), ValueError), ((16, float("inf")), ValueError),
    ((16,), TypeError), (16, TypeError), (None, TypeError), ((16, "8"), TypeError),
])
def test_what_is_not_a_nucleus_is_refused(projectile, error, reference_table):
    with pytest.raises(error):
        capture.compute(projectile, "208Pb", table=reference_table)
    with pytest.raises(error):
        capture.compute_many([("16O", "208Pb"), (projectile, "208Pb")], reference_table)


@pytest.mark.parametrize("arguments, message", [
    ((), "0 arguments"),
    (("16O", "208Pb", object()), "table="),
    (("16O+208Pb+4He",), "not a reaction"),
    (("16 8 208",), "or the four numbers A1 Z1 A2 Z2.*diagnostic 24"),
    (("16 8 208 x",), "diagnostic 59"),
    (("16 8 208 300",), "exceeds A"),
])
def test_what_is_not_a_reaction_is_refused(arguments, message):
    with pytest.raises((TypeError, ValueError), match=message):
        capture.compute(*arguments)


@pytest.mark.parametrize("call, shown", [
    # The library's message and the package's own quote as little of a long text.
    (lambda: capture.Nucleus.parse("16" + "O" * 200_000), "\"16" + "O" * 38 + "\"..."),
    (lambda: capture.compute("16O+208Pb", threads="\x1b[2J" + "9" * 200_000),
     "'\\x1b[2J" + "9" * 36 + "'..."),
    (lambda: capture.Nucleus("\x00" * 100, 8), "'" + "\\x00" * 40 + "'..."),
])
def test_messages_quote_a_bounded_escaped_excerpt(call, shown):
    with pytest.raises((TypeError, ValueError)) as failure:
        call()
    assert shown in str(failure.value)
    assert len(str(failure.value)) < 300


def test_nuclei_show_whole_numbers_as_integers():
    assert repr(capture.Nucleus.parse("16O")) == "Nucleus(A=16, Z=8)"
    assert repr(capture.Nucleus(16.0, np.float64(8))) == "Nucleus(A=16, Z=8)"
    assert repr(capture.Nucleus(16.5, 8)) == "Nucleus(A=16.5, Z=8)"
    assert capture.Reaction.parse("48ca + 248CM") == (capture.Nucleus(48, 20), (248, 96))
    assert str(capture.Nucleus(16.5, 8)) == "A16.5Z8"
    with pytest.raises(ValueError, match="Xx"):
        capture.Reaction.parse("16O+Xx99")


def test_a_complete_result(reference_table):
    result = capture.compute("16O+208Pb", table=reference_table)
    assert result.end == "complete"
    b = result.barrier
    assert b.Bm == pytest.approx(74.182, abs=5e-4)
    assert b.Bcap == pytest.approx(16.486, abs=5e-4)
    assert b.Estar == b.B0 + b.Qvalue
    assert capture.Barrier.fields == ("B0", "RB0", "Vpocket", "Bcap", "RB", "Bm", "hw", "hw0",
                                      "W1", "Qvalue", "Estar", "mu")
    assert list(b.as_dict()) == list(capture.Barrier.fields)
    assert b.as_dict()["Bm"] == b.Bm and repr(b).startswith(f"Barrier(B0={b.B0!r}, RB0=")
    assert len(result.potential.r) == len(result.potential.V) == 84
    assert len(result.barrier_distribution.B) == len(result.barrier_distribution.D) == 201
    assert np.array_equal(result.energies, 62.0 + 0.5 * np.arange(87))
    assert result.sigma.shape == result.l_max.shape == (87,)
    assert result.transmission.shape == (87, 151)
    assert result.warnings == []
    waves = np.arange(151)
    assert np.all(result.l_max >= 10)
    assert np.all(result.transmission[waves > result.l_max[:, np.newaxis]] == 0)
    assert np.all(result.transmission[np.arange(87), result.l_max] > 0)
    assert repr(result) == ("<capture.Result 16O+208Pb: complete, 87 energies 62 to 105 MeV, "
                            "Bm = 74.182 MeV>")


def test_arrays_are_read_only_views_that_keep_the_result_alive(reference_table):
    result = capture.compute("16O", "208Pb", table=reference_table)
    views = (result.sigma, result.transmission, result.potential.V)
    for array in (*views, result.l_max):
        with pytest.raises(ValueError, match="read-only"):
            array[0] = 1.0
    for array in views:
        with pytest.raises(ValueError):
            array.flags.writeable = True
        assert array.base is result
    copies = [view.copy() for view in views]
    del result
    gc.collect()
    garbage = [np.full(100_000, 7.0) for _ in range(20)]  # would reuse freed memory
    assert all(np.array_equal(view, copy) for view, copy in zip(views, copies))
    del garbage


def test_a_shallow_pocket_result(reference_table, tmp_path):
    result = capture.compute("80Se+208Pb", table=reference_table)
    assert result.end == "shallow_pocket"
    assert result.barrier.Bcap == pytest.approx(0.549, abs=5e-4)
    assert result.barrier.Bm is None and result.barrier.mu is None
    assert len(result.potential.r) == 63
    assert result.energies.shape == (0,) and result.transmission.shape == (0, 151)
    assert result.mean_l().shape == (0,) and result.spin_distribution().shape == (0, 151)
    assert repr(result) == ("<capture.Result 80Se+208Pb: shallow_pocket, B0 = 285.440 MeV, "
                            "Bcap = 0.549 MeV>")
    (tmp_path / "T.dat").write_text("an earlier run's")
    assert result.write(tmp_path) == [tmp_path / name for name in
                                      ("Potential.DAT", "Bdis.dat", "T.dat", "sigma_cap.DAT",
                                       "run.txt")]
    assert {p.name: p.stat().st_size > 0 for p in tmp_path.iterdir()} == {
        "Potential.DAT": True, "Bdis.dat": False, "T.dat": True, "sigma_cap.DAT": False,
        "run.txt": True}
    assert (tmp_path / "T.dat").read_text() == "an earlier run's"
    record = dict(line.partition(" ")[::2] for line in
                  (tmp_path / "run.txt").read_text().splitlines() if not line.startswith("#"))
    assert record["end"] == "shallow_pocket" and "Bm" not in record
    assert float(record["Bcap"].split()[0]) == result.barrier.Bcap
    with pytest.raises(FileExistsError):
        result.write(tmp_path / "T.dat")  # a file, not a directory


def test_warnings_are_issued_and_kept(reference_table):
    with pytest.warns(capture.CaptureWarning) as issued:
        result = capture.compute("16O", (300, 82), table=reference_table)
    assert [w.code for w in result.warnings] == ["missing-nuclide", "missing-nuclide"]
    assert [w.message for w in issued] == result.warnings
    assert issued[0].filename == __file__  # pointed at the caller of compute
    assert str(result.warnings[0]).startswith(
        "the target (A = 300, Z = 82) is not in the nuclide table")
    assert str(result.warnings[1]).startswith("the compound nucleus (A = 316, Z = 90) is not")
    assert ", 2 warnings," in repr(result)
    assert pickle.loads(pickle.dumps(result.warnings)) == result.warnings
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        capture.compute("16O", "208Pb", table=reference_table)  # an ordinary reaction


def test_python_dash_w_error_raises_the_warning():
    run = subprocess.run([sys.executable, "-W", "error", "-c",
                          'import capture; capture.compute("16O", "300Pb")'],
                         capture_output=True, text=True, env=os.environ)
    assert run.returncode == 1
    assert run.stderr.splitlines()[-1].startswith(
        "capture.CaptureWarning: the target (A = 300, Z = 82) is not in the nuclide table")


def test_capture_errors_carry_the_diagnostic(reference_table, tmp_path):
    with pytest.raises(capture.CaptureError, match="open failure") as missing:
        capture.NuclideTable(tmp_path / "WS4_Beta4.txt")
    assert missing.value.number == 30
    with pytest.raises(capture.CaptureError, match="end-of-file") as short:
        capture.NuclideTable.from_text("16 8 -4.737 0 0\n")
    assert short.value.number == 24
    # A malformed record beyond the loaded 10000 fails the computation that reaches it:
    # a partner not in the table is looked for up to the end.
    table = capture.NuclideTable.from_text(reference_table_text() + "300 x 1 2 3\r\n")
    with pytest.raises(capture.CaptureError) as malformed:
        capture.compute("16O", (208.5, 82), table=table)
    assert malformed.value.number == 59
    assert capture.compute("16O", "208Pb", table=table).end == "complete"
    with pytest.raises(ValueError, match="threads"):
        capture.compute("16O", "208Pb", table=reference_table, threads=0)


def test_a_table_may_be_given_by_its_path(reference_table, tmp_path):
    path = tmp_path / "table.txt"
    path.write_text(reference_table_text(), newline="")
    expected = capture.compute("16O+208Pb", table=reference_table)
    for given in (path, str(path)):
        assert same_result(capture.compute("16O+208Pb", table=given), expected)
        assert same_result(capture.compute_many(["16O+208Pb"], table=given)[0], expected)
        assert (capture.deformed_target("48Ca+238U", table=given) ==
                capture.deformed_target("48Ca+238U", table=reference_table))
    with pytest.raises(capture.CaptureError, match="open failure") as missing:
        capture.compute("16O+208Pb", table=tmp_path / "missing.txt")
    assert missing.value.number == 30


def _measurement():
    return capture.Measurement(name="16O_208Pb", reaction="16O+208Pb", E=[70.0, 75.0],
                               sigma=[1.0, 100.0])


# Each public function with one wrong argument: the exception, and what its message says
# is accepted.
WRONG_ARGUMENTS = [
    (lambda r, s: capture.compute("16O+208Pb", table=5), TypeError,
     "give a capture.NuclideTable, the path of a table file (str or os.PathLike), or None"),
    (lambda r, s: capture.compute("16O+208Pb", table=b"WS4_Beta4.txt"), TypeError,
     "nuclide table"),
    (lambda r, s: capture.compute("16O+208Pb", threads="2"), TypeError, "a positive int or None"),
    (lambda r, s: capture.compute("16O+208Pb", threads=-1), ValueError, "a positive int or None"),
    (lambda r, s: capture.compute(16), TypeError, 'give a name such as "48Ca+248Cm"'),
    (lambda r, s: capture.compute_many(5), TypeError, "give an iterable of reactions"),
    (lambda r, s: capture.compute_many(["16O+208Pb"], table=[]), TypeError, "nuclide table"),
    (lambda r, s: capture.deformed_target("48Ca+238U", table=5), TypeError, "nuclide table"),
    (lambda r, s: capture.compute_many(["16O+208Pb"], jobs=1.5), TypeError, "a positive int"),
    (lambda r, s: capture.NuclideTable(5), TypeError, "give a str or an os.PathLike"),
    (lambda r, s: capture.NuclideTable.from_text(b"16 8 0 0 0"), TypeError,
     "text = b'16 8 0 0 0' is not a str"),
    (lambda r, s: capture.NuclideTable.from_text("", name=3), TypeError, "name = 3 is not a str"),
    (lambda r, s: r.write(5), TypeError,
     "directory = 5 is not a path: give a str or an os.PathLike"),
    (lambda r, s: r.plot(kind=["sigma"]), ValueError, "is not one of 'sigma'"),
    (lambda r, s: r.plot(ax="axes"), TypeError, "is not a matplotlib Axes or None"),
    (lambda r, s: r.plot(measured="16O_208Pb.csv"), TypeError,
     "is not a capture.Measurement or None"),
    (lambda r, s: r.compare("16O_208Pb.csv"), TypeError, "capture.Measurement.read(path)"),
    (lambda r, s: capture.compare(_measurement(), r.energies, r.sigma, "74"), TypeError,
     "Bm = '74' is not a number or None"),
    (lambda r, s: r.barrier_distribution_from_sigma("1"), TypeError, "a multiple of 0.5 MeV"),
    (lambda r, s: r.barrier_distribution_from_sigma(0.3), ValueError, "a positive multiple of 0.5"),
    (lambda r, s: capture.Nucleus.parse(48), TypeError,
     'is not a str naming a nucleus such as "48Ca"'),
    (lambda r, s: capture.Reaction.parse(None), TypeError, "is not a str naming a reaction"),
    (lambda r, s: capture.Nucleus("48", 20), TypeError, "A = '48' is not a number"),
    (lambda r, s: capture.Measurement.read(5), TypeError, "os.PathLike"),
    (lambda r, s: capture.Measurement(name="x", reaction=5, E=[70.0], sigma=[1.0]), TypeError,
     'give a name such as "48Ca+248Cm"'),
    (lambda r, s: capture.bass_barrier(5), TypeError, "give a name such as"),
    (lambda r, s: s["0"], TypeError, "Scan indices are whole numbers or slices"),
    (lambda r, s: s[1.0], TypeError, "Scan indices are whole numbers or slices"),
    (lambda r, s: capture.compute_many(["16O+208Pb"], keep_results="False"), TypeError,
     "keep_results = 'False' is not a flag: give True or False"),
    (lambda r, s: r.band(inputs=1), TypeError,
     "give True, False or the path of a table file (str or os.PathLike)"),
]

# Energies are real numbers: whatever else stands for one is refused, saying so, by each
# call that takes energies.
NOT_ENERGIES = [np.datetime64("2020-01-01"), np.timedelta64(5, "s"), 70 + 0j, "70", True,
                np.array([70.0, 80.0], dtype=object), [70.0, None], np.array([b"70"])]
TAKING_ENERGIES = [
    lambda r, E: r.in_frame("Elab", E),
    lambda r, E: capture.compute("16O+208Pb", energies=E),
    lambda r, E: capture.compute_many(["16O+208Pb"], at=E),
    lambda r, E: capture.bass_barrier("16O+208Pb").sigma(E),
]
WRONG_ARGUMENTS += [
    (lambda r, s, E=E, take=take: take(r, E), TypeError,
     "is not a real number nor an array of them: give energies (MeV) as an int or float")
    for E, take in [(E, lambda r, E: r.sigma_at(E)) for E in NOT_ENERGIES] +
                   [(np.datetime64("2020-01-01"), take) for take in TAKING_ENERGIES]
]


@pytest.mark.parametrize("call, error, accepted", WRONG_ARGUMENTS)
def test_a_wrong_argument_says_what_is_accepted(call, error, accepted, reference_table):
    result = capture.compute("16O+208Pb", table=reference_table)
    scan = capture.compute_many(["16O+208Pb"], reference_table)
    with pytest.raises(error) as raised:
        call(result, scan)
    assert accepted in str(raised.value)


def test_the_default_table_is_the_packaged_one():
    table = capture.NuclideTable.default()
    assert table is capture.NuclideTable.default()
    path = pathlib.Path(capture.__file__).with_name("WS4_Beta4.txt")
    assert table.name == str(path)
    by_default = capture.compute("16O", "208Pb")
    assert by_default.end == "complete"
    assert same_result(by_default, capture.compute("16O", "208Pb", table=capture.NuclideTable(path)))


def test_version_is_the_projects():
    # The [project] table's version line; tomllib would need Python 3.11, above the floor.
    pyproject = (PROJECT / "pyproject.toml").read_text()
    version = re.search(r'^\[project\]$.*?^version = "([^"]+)"$', pyproject, re.M | re.S)
    assert version is not None
    assert capture.__version__ == version.group(1)


def package_imports(source):
    """The package's modules that `source` imports, as (module, where): "top" for an
    import that runs when the module is loaded, "deferred" for one inside a function;
    imports for type checkers alone are left out."""
    found = []

    def visit(node, where):
        if isinstance(node, ast.If) and "TYPE_CHECKING" in ast.unparse(node.test):
            return
        if isinstance(node, ast.ImportFrom) and node.level == 1:
            names = [node.module] if node.module else [alias.name for alias in node.names]
            found.extend((name.split(".")[0], where) for name in names)
        inner = "deferred" if isinstance(node, (ast.FunctionDef, ast.AsyncFunctionDef)) else where
        for child in ast.iter_child_nodes(node):
            visit(child, inner)

    visit(ast.parse(source), "top")
    return found


@pytest.mark.parametrize("source, top, deferred", [
    ("from . import _a, _b\nfrom ._c import x\n", {"_a", "_b", "_c"}, set()),
    ("def f():\n    from ._a import x\n", set(), {"_a"}),
    ("class C:\n    def m(self):\n        from . import _b\n", set(), {"_b"}),
    ("from typing import TYPE_CHECKING\nif TYPE_CHECKING:\n    from ._a import x\n", set(), set()),
])
def test_package_imports_tells_loading_imports_from_deferred_ones(source, top, deferred):
    found = package_imports(source)
    assert {name for name, where in found if where == "top"} == top
    assert {name for name, where in found if where == "deferred"} == deferred


def test_the_package_modules_import_each_other_without_a_circle():
    # A module reaches another only by importing it when it loads, and no chain of such
    # imports comes back to where it started: which module holds what decides the order,
    # not an import deferred into a function.
    package = PROJECT / "python" / "capture"
    modules = {path.stem: package_imports(path.read_text()) for path in package.glob("*.py")}
    deferred = sorted(f"{module} -> {name}" for module, found in modules.items()
                      for name, where in found if where == "deferred")
    assert deferred == []
    graph = {module: {name for name, _ in found if name in modules}
             for module, found in modules.items()}

    def circle_from(module, chain):
        if module in chain:
            return chain[chain.index(module):] + [module]
        for name in sorted(graph[module]):
            circle = circle_from(name, chain + [module])
            if circle:
                return circle
        return None

    circles = [" -> ".join(circle) for circle in (circle_from(module, []) for module in graph)
               if circle]
    assert circles == []
