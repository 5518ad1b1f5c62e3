"""The Python sessions of docs/python.md, validation.md and uncertainty.md print what they
show."""

import doctest
import re

import pytest

from conftest import PROJECT


@pytest.mark.parametrize("name", ["python.md", "validation.md", "uncertainty.md"])
def test_the_session_of_the_python_doc(name, tmp_path, monkeypatch):
    document = PROJECT / "docs" / name
    monkeypatch.chdir(tmp_path)  # the session writes a directory
    blocks = re.findall(r"^```python\n(.*?)^```$", document.read_text(), re.M | re.S)
    session = doctest.DocTestParser().get_doctest("".join(blocks), {}, document.name,
                                                 str(document), 0)
    runner = doctest.DocTestRunner(optionflags=doctest.ELLIPSIS | doctest.NORMALIZE_WHITESPACE)
    failed, attempted = runner.run(session)
    assert attempted > 10
    assert failed == 0, "see the doctest report above"


def test_the_summarys_columns_are_documented_in_their_order():
    """docs/batch.md's table of summary.csv's columns and the man page's header line name
    the columns of the summary and of Scan.to_dataframe(), and docs/python.md the
    Barrier's numbers, from the library's list."""
    import capture
    columns = ["line", *capture._capture.summary_columns()]
    text = (PROJECT / "docs" / "batch.md").read_text()
    section = text[text.index("## summary.csv"):]
    table = section[section.index("| column | content |"):].split("\n\n")[0]
    documented = [name for row in table.splitlines()[2:]
                  for name in re.findall(r"`([^`]+)`", row.split("|")[1])]
    # --at's columns, one per energy, come before the warnings: one row for them all, and
    # one for the band's edges beside each.
    at_column, low, high = documented[-4:-1]
    assert documented == [*columns[:-1], at_column, low, high, columns[-1]]
    banded = capture._capture.summary_columns(("E*", [35]), 0.68)
    assert banded == [*columns[1:-1], "sigma_mb@E*=35", "sigma_mb@E*=35_low",
                      "sigma_mb@E*=35_high", columns[-1]]
    assert [at_column, low, at_column + high] == \
        [name.replace("E*=35", "FRAME=E") for name in banded[-4:-1]]
    assert ",".join(columns) in (PROJECT / "capture.1").read_text().splitlines()
    python = (PROJECT / "docs" / "python.md").read_text().splitlines()
    barrier = next(line for line in python if line.startswith("| `barrier` |"))
    named = re.findall(r"`(\w+)`", barrier)
    assert named[:2 + len(capture.Barrier.fields)] == ["barrier", "Barrier",
                                                        *capture.Barrier.fields]
