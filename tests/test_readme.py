"""The README's code blocks run as shown: each in a fresh interpreter, in a scratch copy of
examples/ (the folder the blocks name for their data), so that a block that leans on a name it
never defines, or on files it does not say it needs, fails here first."""
import os
import re
import shutil
import subprocess
import sys

import pytest

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir)


def readme_blocks():
    with open(os.path.join(ROOT, "README.md"), encoding="utf-8") as f:
        text = f.read()
    blocks = re.findall(r"^## (.+?)$|^```python\n(.*?)^```", text, flags=re.S | re.M)
    named, section = [], None
    for heading, code in blocks:
        if heading:
            section = heading
        else:
            named.append(pytest.param(code, id=section))
    return named


@pytest.mark.parametrize("code", readme_blocks())
def test_readme_block_runs(code, tmp_path):
    scratch = tmp_path / "examples"
    shutil.copytree(os.path.join(ROOT, "examples"), scratch, ignore=shutil.ignore_patterns("out", "SORTIES"))
    env = dict(os.environ, MPLBACKEND="Agg")
    run = subprocess.run([sys.executable, "-c", code], cwd=scratch, env=env, capture_output=True, text=True,
                         timeout=600)
    assert run.returncode == 0, run.stderr[-3000:]
    assert run.stdout.strip(), "the block prints its results"


def test_every_usage_section_has_a_block():
    sections = {p.id for p in readme_blocks()}
    assert {"Wind study", "Prestressed continuous beam", "Plane frames and cables",
            "Boundary-element tank"} <= sections
