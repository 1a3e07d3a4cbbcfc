"""The mixed-relation solver: K·X = D·Y with a_i·X_i + b_i·Y_i = c_i for every i."""
import inspect

import numpy as np
import pytest

from brantel.eqsys import eqsys
from eqsys_reference import dense_reference
from outcomes import outcome

M = np.matrix
pytestmark = pytest.mark.filterwarnings("ignore:the matrix subclass:PendingDeprecationWarning")


def mixed_case(n=7, seed=3):
    rng = np.random.default_rng(seed)
    R = rng.normal(size=(n, n))
    K = M(R @ R.T + n * np.eye(n))
    D = M(np.eye(n) + 0.1 * rng.normal(size=(n, n)))
    # Every kind of relation: imposed u (b = 0), imposed f (a = 0), springs, scaled relations.
    a = np.array([1.0, 0.0, 2.5, 0.0, 1e3, 1.0, 0.0][:n])
    b = np.array([0.0, 1.0, 1.0, 2.0, 1.0, 0.0, 1.0][:n])
    c = rng.normal(size=n)
    return K, D, M(np.diag(a)), M(np.diag(b)), M(c).T


@pytest.mark.parametrize(
    "a, b, c, X, Y",
    [
        (0, 1, 6.0, 6.0 / 4.0, 6.0),  # a force P on a spring k: X = P/k
        (1, 0, 0.5, 0.5, 4.0 * 0.5),  # an imposed displacement d: Y = k·d
        (2.0, 1.0, 3.0, 0.5, 2.0),  # a spring of stiffness 2 to ground under a load 3
    ],
)
def test_one_degree_of_freedom(a, b, c, X, Y):
    result = eqsys(M([[4.0]]), M([[1.0]]), M([[a]]), M([[b]]), M([[c]]))
    assert type(result) is list and len(result) == 2
    assert result[0].tolist() == [[pytest.approx(X)]]
    assert result[1].tolist() == [[pytest.approx(Y)]]


def test_mixed_system_matches_dense_sequence_and_holds_both_equations():
    K, D, A, B, C = mixed_case()
    copies = [x.copy() for x in (K, D, A, B, C)]
    X, Y = eqsys(K, D, A, B, C)
    Xr, Yr = dense_reference(K, D, A, B, C)
    for got, ref in ((X, Xr), (Y, Yr)):
        assert type(got) is np.matrix and got.shape == (7, 1) and got.dtype == np.float64
        np.testing.assert_allclose(got, ref, rtol=1e-10, atol=1e-12)
    np.testing.assert_allclose(K * X, D * Y, atol=1e-10)
    np.testing.assert_allclose(A * X + B * Y, C, atol=1e-12)
    # Row i of a column is a 1 x 1 matrix, as the frame model stores it.
    assert type(X[2]) is np.matrix and X[2].shape == (1, 1)
    for before, after in zip(copies, (K, D, A, B, C)):
        assert np.array_equal(before, after)


def test_scaling_a_relation_changes_nothing():
    K, D, A, B, C = mixed_case()
    A2, B2, C2 = A.copy(), B.copy(), C.copy()
    for i, s in ((0, -3.0), (2, 7.0), (3, 0.25)):
        A2[i, i] *= s
        B2[i, i] *= s
        C2[i, 0] *= s
    for got, ref in zip(eqsys(K, D, A2, B2, C2), eqsys(K, D, A, B, C)):
        np.testing.assert_allclose(got, ref, rtol=1e-12, atol=1e-14)


def test_integer_matrices_and_keywords():
    X, Y = eqsys(C=M([[3], [0]]), B=M([[1, 0], [0, 0]]), A=M([[0, 0], [0, 1]]),
                 D=M(np.eye(2, dtype=int)), K=M([[2, -1], [-1, 2]]))
    np.testing.assert_allclose(X, [[1.5], [0.0]])
    np.testing.assert_allclose(Y, [[3.0], [-1.5]])


def test_non_diagonal_relations_follow_the_written_sequence():
    K, D, A, B, C = mixed_case(n=4)
    A[0, 1] = 0.3
    for got, ref in zip(eqsys(K, D, A, B, C), dense_reference(K, D, A, B, C)):
        np.testing.assert_allclose(got, ref, rtol=1e-12)


def test_failures_are_numpys_own():
    K, D, A, B, C = mixed_case(n=3)
    B0 = B.copy()
    B0[1, 1] = 0.0
    A0 = A.copy()
    A0[1, 1] = 0.0  # a = b = 0
    assert outcome(eqsys, K, D, A0, B0, C) == ("raises", np.linalg.LinAlgError, "Singular matrix")
    # A free-free bar: every relation imposes a force, so G = K·F·B is singular.
    bar = M([[1.0, -1.0], [-1.0, 1.0]])
    I2 = M(np.eye(2))
    assert outcome(eqsys, bar, I2, M(np.zeros((2, 2))), I2, M([[1.0], [-1.0]])) == (
        "raises", np.linalg.LinAlgError, "Singular matrix")
    # Sizes that do not conform: C as a row; a K of the wrong size.
    for args in ((K, D, A, B, C.T), (K[:2, :2], D, A, B, C)):
        expected = outcome(dense_reference, *args)
        assert expected[:2] == ("raises", ValueError)
        assert outcome(eqsys, *args) == expected


def test_signature_and_top_level_name():
    import eqsys as toplevel

    assert toplevel.eqsys is eqsys
    assert str(inspect.signature(eqsys)) == "(K, D, A, B, C)"
    assert eqsys.__doc__ is None
    with pytest.raises(TypeError, match=r"eqsys\(\) missing 1 required positional argument: 'C'"):
        eqsys(1, 2, 3, 4)


def test_an_interrupt_from_a_callers_length_reaches_the_caller():
    class Interrupting:
        def __len__(self):
            raise KeyboardInterrupt

    I = np.matrix(np.eye(2))
    with pytest.raises(KeyboardInterrupt):
        eqsys(Interrupting(), I, I, I, np.matrix([[1.0], [2.0]]))
