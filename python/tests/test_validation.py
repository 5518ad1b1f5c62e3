"""docs/validation.md against the program: its table is what `make validate` writes."""

import csv
import subprocess
import sys

from conftest import PROJECT

DOCUMENT = PROJECT / "docs" / "validation.md"
VALIDATE = PROJECT / "tools" / "validation" / "validate.py"


def markdown_table(text, first_cell):
    """The rows of the Markdown table whose header starts with `first_cell`, as lists of
    cells, without the rule under the header."""
    rows = []
    for line in text.splitlines():
        if line.startswith("| " + first_cell + " |") or (rows and line.startswith("|")):
            rows.append([cell.strip() for cell in line.strip().strip("|").split("|")])
        elif rows:
            break
    return [rows[0]] + rows[2:]


def test_the_documents_tables_are_the_validation_summaries(tmp_path):
    run = subprocess.run([sys.executable, str(VALIDATE), str(tmp_path), "--summary-only"],
                         capture_output=True, text=True)
    assert run.returncode == 0, run.stderr
    text = DOCUMENT.read_text()
    for name, first_cell in (("summary.csv", "reaction"), ("classes.csv", "data")):
        with open(tmp_path / name, newline="") as summary:
            written = list(csv.reader(summary))
        assert markdown_table(text, first_cell) == written, name
    # Every shipped set is in one class, and the lower bounds are the ones the index marks.
    with open(tmp_path / "sets.csv", newline="") as sets:
        rows = list(csv.DictReader(sets))
    with open(PROJECT / "data" / "exfor" / "index.csv", newline="") as index:
        marked = {row["name"]: row["lower_bound"] for row in csv.DictReader(index)}
    assert len(rows) == 11 + len(marked)
    assert {row["name"]: row["lower_bound"] for row in rows[11:]} == marked
