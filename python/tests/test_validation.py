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


def test_the_documents_table_is_the_validation_summary(tmp_path):
    run = subprocess.run([sys.executable, str(VALIDATE), str(tmp_path), "--summary-only"],
                         capture_output=True, text=True)
    assert run.returncode == 0, run.stderr
    with open(tmp_path / "summary.csv", newline="") as summary:
        written = list(csv.reader(summary))
    assert markdown_table(DOCUMENT.read_text(), "reaction") == written

