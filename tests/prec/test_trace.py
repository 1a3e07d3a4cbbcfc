"""traceparabolique: the parabolic tendon profile."""
import inspect

import numpy as np
import pandas as pd
import pytest

import brantel.prec.trace as trace


def supports(xx, milieu=0.5, dtrav=0.5, dap=0.5, g=1.0, d=1.0):
    n = len(xx)
    return pd.DataFrame({"XX": xx, "Milieu": milieu, "dtrav": dtrav, "dap": [dap] * n if np.isscalar(dap) else dap,
                         "Xparab_g": g, "Xparab_d": d})


def test_module():
    assert [n for n in vars(trace) if not n.startswith("__")] == ["traceparabolique"]
    assert str(inspect.signature(trace.traceparabolique)) == "(Moments, CaracTrav, h)"


def test_one_span_by_hand():
    # 0 to 6 m, low point at 3 m, 0.5 m covers, 1 m reversed parabolas, h = 4: alpha = 1/3, d = 3
    M = pd.DataFrame({"XX": [0, 0.5, 1, 3, 5, 5.5, 6], "Mmin": 0.0})
    trace.traceparabolique(M, supports([0.0, 6.0]), 4)
    assert list(M.columns) == ["XX", "Mmin", "ycable", "a"] and M.ycable.dtype == np.float64
    assert M.ycable.tolist() == pytest.approx([-0.5, -0.75, -1.5, -3.5, -1.5, -0.75, -0.5], rel=1e-14)
    assert M.a.tolist() == pytest.approx([1, 1, 0.5, 0.5, 0.5, 1, 1], rel=1e-14)


def test_two_spans_tangent_and_continuity():
    x = np.linspace(-1.0, 30.0, 3101)
    M = pd.DataFrame({"XX": x})
    C = supports([0.0, 12.0, 30.0], milieu=[0.4, 0.55, 0.0], dtrav=[0.2, 0.25, 0.0], dap=[0.3, 0.15, 0.4],
                 g=[2.0, 3.0, 0.0], d=[0.0, 2.5, 1.5])
    trace.traceparabolique(M, C, 2.0)
    y = M.ycable.to_numpy()
    assert np.abs(np.diff(y)).max() < 0.02  # no jump
    slope = np.diff(y) / np.diff(x)
    assert np.abs(np.diff(slope)).max() < 0.01  # no kink
    at = {v: i for i, v in enumerate(np.round(x, 6))}
    assert y[at[0.0]] == pytest.approx(-0.3) and y[at[12.0]] == pytest.approx(-0.15) and y[at[30.0]] == pytest.approx(-0.4)
    assert y[at[4.8]] == pytest.approx(-2.0 + 0.2) and y[at[21.9]] == pytest.approx(-2.0 + 0.25)
    # before the first support: the extension of its reversed parabola
    assert y[at[-1.0]] == pytest.approx(-0.3 - M.a[at[-1.0]] * 1.0)


def test_a_span_without_abscissa_is_skipped():
    C = supports([0.0, 4.0, 5.0, 10.0], dap=[0.5, 0.5, 0.9, 0.5])
    M = pd.DataFrame({"XX": [1.0, 3.0, 7.5, 9.0]})  # nothing between 4 and 5
    trace.traceparabolique(M, C, 4.0)
    alone = pd.DataFrame({"XX": [7.5, 9.0]})
    trace.traceparabolique(alone, C.iloc[2:].reset_index(drop=True), 4.0)
    assert M.ycable.tolist()[2:] == alone.ycable.tolist() and M.a.tolist()[2:] == alone.a.tolist()
    # span 5-10: low point at 7.5 (-h + dtrav), junction at 9, alpha = 1/2.5, d = 3, a = 3 / (0.6 * 2.5**2)
    assert M.ycable.tolist()[2:] == pytest.approx([-3.5, -3.5 + 0.8 * 1.5**2], rel=1e-14)
    assert M.a.tolist()[2:] == pytest.approx([0.8, 0.8], rel=1e-14)


def test_beyond_the_last_support_changes_nothing():
    M = pd.DataFrame({"XX": [1.0, 5.0, 6.5]})
    before = M.copy()
    with pytest.raises(KeyError, match="6.5.*6.0"):
        trace.traceparabolique(M, supports([0.0, 6.0]), 4.0)
    pd.testing.assert_frame_equal(M, before)


@pytest.mark.parametrize("M, columns", [(pd.DataFrame({"XX": np.array([], float)}), ["XX", "ycable"]),
                                        (pd.DataFrame(), ["ycable"])])
def test_empty_table(M, columns):
    # no row reads XX or the supports, and none turns the integer start value into floats
    trace.traceparabolique(M, None, 4.0)
    assert list(M.columns) == columns and len(M) == 0 and M.ycable.dtype == np.int64
