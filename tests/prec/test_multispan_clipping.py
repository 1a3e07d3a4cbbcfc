"""ecretage: clipping of the tendon zone in the spans and near the supports."""
import numpy as np
import pandas as pd
import pytest

import brantel.prec.multispan as ms

E1 = [-0.6, -0.5, -0.4, -0.2, 0.3, -0.3, -0.5, -0.4, -0.7]
E2 = [0.5, 0.2, -0.1, 0.0, 0.4, 0.1, -0.3, 0.2, 0.6]


def small(supports=(0.0, 4.0, 8.0)):
    M = pd.DataFrame({"XX": np.arange(9.0), "e1": E1, "e2": E2})
    M["e1avt"], M["e2avt"] = M.e1, M.e2
    return M, pd.DataFrame({"XX": list(supports)})


def test_hand_worked_three_supports():
    M, C = small()
    ms.ecretage(M, C)
    # span 1 (0-4): e2 lowest -0.1 -> e1 >= -0.125; first half under 0.025; right half of the
    # support at 4 (2 to 4.5) under max e1 + 0.025 = 0.325.
    # span 2 (4-8): e2 lowest -0.3 -> e1 >= -0.325; 3.5 to 6 under 0.325; second half under 0.025.
    assert M.e1.tolist() == pytest.approx([-0.125] * 4 + [0.3, -0.3, -0.325, -0.325, -0.325], abs=1e-15)
    assert M.e2.tolist() == pytest.approx([0.025, 0.025, -0.1, 0.0, 0.325, 0.1, -0.3, 0.025, 0.025], abs=1e-15)
    assert M.e1mod.equals(M.e1) and M.e2mod.equals(M.e2)
    assert M.e1avt.tolist() == E1 and M.e2avt.tolist() == E2
    ms.ecretage(M, C, d_ecret_trav=0.0, d_ecret_ap=0.0)  # starts from the clipped zone
    assert M.e1[6] == -0.3 and M.e2[0] == 0.0


def test_single_span_clipped_at_both_end_supports():
    M, C = small((0.0, 8.0))
    ms.ecretage(M, C, 0.05)
    assert (M.e2[:5] <= 0.05).all() and (M.e2[4:] <= 0.05).all()
    assert M.e1.tolist() == pytest.approx([max(e, -0.325) for e in E1], abs=1e-15)


def test_an_empty_half_span_fails_and_changes_nothing():
    M, C = small((2.0, 4.0, 8.0))
    M = M[M.XX >= 2].reset_index(drop=True)  # nothing between 0 and 1
    before = M.copy()
    with pytest.raises(ValueError, match=r"max\(\) arg is an empty sequence"):
        ms.ecretage(M, C)
    pd.testing.assert_frame_equal(M, before)


def test_girder_clipping_rules(zoned):
    M, C = zoned
    before = M.copy()
    ms.ecretage(M, C)
    x = C.XX.tolist()
    mid_last = (x[-2] + x[-1]) / 2
    second_half_last = (M.XX > mid_last) & (M.XX <= x[-1])
    assert (M.e2[second_half_last] == np.minimum(0.025, before.e2[second_half_last])).all()
    last = (M.XX >= x[-2]) & (M.XX <= x[-1])
    assert (M.e1[last] >= before.e2[last].min() - 0.025 - 1e-15).all()
    assert (M.e1 >= before.e1).all() and (M.e2 <= before.e2).all()
    assert (M.e1avt == before.e1).all() and (M.e2avt == before.e2).all()
    assert list(M.columns[-2:]) == ["e1mod", "e2mod"]
    ms.calcfuseau(M, C, -1.0, 18.0)  # puts the unclipped zone back
    assert (M.e1 == before.e1).all()
