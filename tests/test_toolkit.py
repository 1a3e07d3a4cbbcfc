import math
import os

import pytest

from brantel import _toolkit


@pytest.mark.parametrize(
    "x",
    [0.1, 1.0, 1e-05, 1e16, 123456789.0, -0.0, math.inf, -math.inf, math.nan, 0.30000000000000004,
     -0.25, 2.5e-300, 1.7976931348623157e308, 1e22, 12345678901234567.0],
)
def test_float_text_is_the_interpreters(x):
    assert _toolkit.float_str(x) == str(x)


@pytest.mark.parametrize("threads", ["1", "3", ""])
def test_pool_runs_every_task_once_and_reports_the_first_failure(monkeypatch, threads):
    monkeypatch.setenv("BRANTEL_THREADS", threads)
    assert _toolkit.parallel_squares(1000) == [i * i for i in range(1000)]
    assert _toolkit.parallel_squares(0) == []
    with pytest.raises(RuntimeError, match="^task 7$"):
        _toolkit.parallel_squares(100, 7)
    if threads:
        assert _toolkit.thread_count() == min(int(threads), os.cpu_count())
