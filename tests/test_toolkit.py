import math
import os

import numpy as np
import pandas as pd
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


def interpreter(f):
    """f() as a float, or the name of the way the interpreter refuses a float."""
    try:
        r = f()
    except ZeroDivisionError:
        return "zero_division"
    except OverflowError:
        return "overflow"
    return "complex_result" if isinstance(r, complex) else r


def same(a, b):
    return a == b and (not isinstance(a, float) or math.copysign(1, a) == math.copysign(1, b)) or (
        isinstance(a, float) and isinstance(b, float) and math.isnan(a) and math.isnan(b))


INF, NAN = math.inf, math.nan
FLOAT_CASES = [
    (0.0, 2.0), (1.0, INF), (INF, 0.0), (-8.0, 1 / 3), (0.0, -1.0), (10.0, 400.0),
    (0.0, 0.0), (-0.0, 3.0), (-0.0, -3.0), (-0.0, 2.5), (0.0, -INF), (0.5, INF), (0.5, -INF), (-1.0, INF),
    (2.0, -INF), (INF, 3.0), (-INF, 3.0), (-INF, 2.0), (-INF, -3.0), (-INF, -2.0), (INF, -0.5),
    (NAN, 0.0), (NAN, 1.0), (1.0, NAN), (2.0, NAN), (-1.0, 1e300), (-2.0, 3.0), (-2.0, 1025.0),
    (1.0000001, 1e10), (3.0, -1e6), (1e-300, 2.0), (7.1, 2.0), (-7.1, 2.0), (2.0, 0.5), (5.0, 0.0),
]


@pytest.mark.parametrize("a, b", FLOAT_CASES)
def test_float_rules_are_the_interpreters(a, b):
    div, power = _toolkit.float_rules(a, b)
    assert same(div, interpreter(lambda: a / b))
    assert same(power, interpreter(lambda: a ** b))


@pytest.mark.parametrize("values, bad", [
    (["1", "2"], "str"), ([1.0, None], "NoneType"), ([[1.0, 2.0], [3.0, "4"]], "str"), ((1, b"2"), "bytes"),
    (np.array(["1.5", "2"]), "numpy.str_"), (np.array([1.0, None], dtype=object), "NoneType"),
    (pd.Series([1.0, "12.5"]), "str"), (pd.DataFrame({"a": [1.0, 2.0], "b": ["3", 4.0]}), "str"), ("1.5", "str"),
])
def test_a_callers_numbers_refuse_text_and_none(values, bad):
    with pytest.raises(TypeError, match=rf"^must be real number, not {bad}$"):
        _toolkit.float_array(values)


@pytest.mark.parametrize("values, expected", [
    ([1, 2.5, True], [1.0, 2.5, 1.0]), ((np.float32(0.5), np.int64(3)), [0.5, 3.0]),
    (np.array([1, 2], dtype=object), [1.0, 2.0]), (pd.Series([1, 2**70], dtype=object), [1.0, 2.0**70]),
    ([[1.0, 2.0], [3.0, 4.0]], [[1.0, 2.0], [3.0, 4.0]]), ([math.nan], [math.nan]), ([], []),
])
def test_a_callers_numbers_as_floats(values, expected):
    np.testing.assert_array_equal(_toolkit.float_array(values), np.array(expected, dtype=float))
