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
