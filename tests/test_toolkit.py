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


def test_pool_survives_loops_in_quick_succession_and_after_idling(monkeypatch):
    # Back-to-back loops meet workers still watching for work; a pause lets them fall asleep, and
    # the next loop must wake them. Either way every task runs once.
    import time
    monkeypatch.setenv("BRANTEL_THREADS", "")
    for n in list(range(1, 40)) * 5:
        assert _toolkit.parallel_squares(n) == [i * i for i in range(n)]
    time.sleep(0.05)
    assert _toolkit.parallel_squares(500) == [i * i for i in range(500)]
    with pytest.raises(RuntimeError, match="^task 3$"):
        _toolkit.parallel_squares(64, 3)
