"""The Python session of docs/python.md prints what it shows."""

import doctest
import re

from conftest import PROJECT

DOCUMENT = PROJECT / "docs" / "python.md"


def test_the_session_of_the_python_doc(tmp_path, monkeypatch):
    monkeypatch.chdir(tmp_path)  # the session writes a directory
    blocks = re.findall(r"^```python\n(.*?)^```$", DOCUMENT.read_text(), re.M | re.S)
    session = doctest.DocTestParser().get_doctest("".join(blocks), {}, DOCUMENT.name,
                                                 str(DOCUMENT), 0)
    runner = doctest.DocTestRunner(optionflags=doctest.ELLIPSIS | doctest.NORMALIZE_WHITESPACE)
    failed, attempted = runner.run(session)
    assert attempted > 10
    assert failed == 0, "see the doctest report above"
