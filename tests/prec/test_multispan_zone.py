"""calcP1 (opening condition) and calcfuseau (core limits, tendon zone)."""
import contextlib
import decimal
import math
import pathlib
import platform

import numpy as np
import pandas as pd
import pytest

import brantel.prec.multispan as ms


def section_table(Mmin, Mmax, F=10.0, B=2.0, I=0.5, v=0.4, vp=0.6):
    n = len(Mmin)
    return pd.DataFrame({"XX": np.arange(n, dtype=float), "Mmin": Mmin, "Mmax": Mmax, "F": F,
                         "B": B, "I": I, "v": v, "v'": vp})


def report_values(out):
    return {line.split("=")[0].strip(): line.split("=")[1].split()[0] for line in out.splitlines() if "=" in line}


def test_opening_report_closed_forms(capsys):
    M = section_table([-1.0, 0.5, -2.0], [1.0, 2.0, 0.0])
    ms.calcP1(M, -1.0, 15.0)
    B, I, v, vp = 2.0, 0.5, 0.4, 0.6
    k = v * vp / ((I / B) * (v + vp))
    dM = np.array([2.0, 1.5, 2.0])
    F1 = max(0, max(k * dM + (-1.0) * B))  # the running maximum starts at 0
    Fmax = min(15.0 * B - k * dM)
    dsig = max(dM * max(v, vp) / I)
    assert capsys.readouterr().out == (
        "\nCondition d'ouverture du fuseau :\n\n"
        f"   F1min = {F1:8.3f} MN\n   F1max = {Fmax:8.3f} MN\n"
        "Coffrage suffisant pour variation de moment ?\n"
        f"   Dsig min        = {dsig:8.3f} MPa\n   Sigmax - Sigmin =   16.000 MPa\n   -> Ok !\n")


def test_opening_warnings(capsys):
    # a moment range that no force can take: both warnings, the first right after F1max
    ms.calcP1(section_table([-30.0], [30.0]), 0, 10)
    lines = capsys.readouterr().out.splitlines()
    assert lines[4] == "   F1max =  -37.600 MN" and lines[5] == "   Attention, coffrage insuffisant"
    assert lines[-1] == "   Attention, coffrage insuffisant"
    # dsigmin exactly equal to smax - smin is still Ok; a large tension keeps F1 at 0
    ms.calcP1(section_table([0.0], [1.0], I=0.6), -100, 1 - 0)
    lines = capsys.readouterr().out.splitlines()
    assert lines[3] == "   F1min =    0.000 MN" and lines[-1] == "   -> Ok !"


def test_empty_table(capsys):
    M = section_table([], [])
    ms.calcP1(M, 0, 20)
    out = capsys.readouterr().out.splitlines()
    assert out[3:5] == ["   F1min =    0.000 MN", "   F1max =      inf MN"]
    assert out[6] == "   Dsig min        =    0.000 MPa" and out[-1] == "   -> Ok !"
    ms.calcfuseau(M, None, 0, 20)
    assert list(M.columns[-6:]) == ["cmin", "cmax", "e1", "e2", "e1avt", "e2avt"] and len(M) == 0


def test_a_table_without_rows_needs_no_column(capsys):
    M = pd.DataFrame()
    ms.calcP1(M, 0, 20)
    out = capsys.readouterr().out.splitlines()
    assert out[3:5] == ["   F1min =    0.000 MN", "   F1max =      inf MN"] and out[-1] == "   -> Ok !"
    ms.calcfuseau(M, None, 0, 20)
    assert list(M.columns) == ["cmin", "cmax", "e1", "e2", "e1avt", "e2avt"]
    assert (M.dtypes == np.float64).all()


def test_a_missing_column_fails_after_the_title(capsys):
    M = section_table([0.0], [1.0]).drop(columns=["I", "v"])
    with pytest.raises(KeyError, match="'I'"):  # the first one the row formulas meet
        ms.calcP1(M, 0, 20)
    assert capsys.readouterr().out == "\nCondition d'ouverture du fuseau :\n"
    with pytest.raises(KeyError, match="'I'"):
        ms.calcfuseau(M, None, 0, 20)
    assert "cmin" not in M.columns


def test_core_limits_reduce_to_the_central_core(zoned):
    M, _ = zoned
    M2 = M[["XX", "Mmin", "Mmax", "F", "B", "I", "v", "v'"]].copy()
    ms.calcfuseau(M2, None, 0, 100)  # smax B / F far above 1 + max(v/v', v'/v)
    core_low, core_high = M2.I / (M2.B * M2.v), M2.I / (M2.B * M2["v'"])
    np.testing.assert_allclose(M2.cmin, core_low, rtol=1e-13)
    np.testing.assert_allclose(M2.cmax, core_high, rtol=1e-13)
    np.testing.assert_allclose(M2.e1, -core_low - M2.Mmin / M2.F, rtol=1e-12, atol=1e-14)
    np.testing.assert_allclose(M2.e2, core_high - M2.Mmax / M2.F, rtol=1e-12, atol=1e-14)


@pytest.mark.parametrize("smin, smax", [(-1.0, 18.0), (0, 12), (2.5, 30.0)])
def test_zone_is_where_every_fibre_stress_holds(beam, smin, smax):
    M, C = beam
    ms.calcfuseau(M, C, smin, smax)

    def stresses(e, Mom):
        top = M.F / M.B + (Mom + M.F * e) * M.v / M.I
        bottom = M.F / M.B - (Mom + M.F * e) * M["v'"] / M.I
        return top, bottom

    tol = 1e-9
    for e, active in ((M.e1, "Mmin"), (M.e2, "Mmax")):
        tops, bottoms = zip(*(stresses(e, M[c]) for c in ("Mmin", "Mmax")))
        for s in tops + bottoms:
            assert (s >= smin - tol).all() and (s <= smax + tol).all()
        # each limit is set by one of the four stresses reaching its bound
        t, b = stresses(e, M[active])
        reach = np.minimum.reduce([abs(t - smin), abs(t - smax), abs(b - smin), abs(b - smax)])
        assert (reach < 1e-9).all()
    pd.testing.assert_series_equal(M.e1avt, M.e1, check_names=False)
    M.loc[0, "e1"] = 99.0
    assert M.e1avt[0] != 99.0  # a copy, not the same column


def test_zone_columns_and_values_row_by_row(zoned):
    M, _ = zoned
    assert list(M.columns[-6:]) == ["cmin", "cmax", "e1", "e2", "e1avt", "e2avt"]
    assert all(M[c].dtype == np.float64 for c in M.columns[-6:])
    r = M.iloc[137]
    i2 = r.I / r.B
    cmin = -i2 * max((-1.0 * r.B / r.F - 1) / r.v, (1 - 18.0 * r.B / r.F) / r["v'"])
    cmax = i2 * min((1 - -1.0 * r.B / r.F) / r["v'"], (18.0 * r.B / r.F - 1) / r.v)
    assert (r.cmin, r.cmax) == pytest.approx((cmin, cmax), rel=1e-14)
    assert r.e1 == pytest.approx(-cmin - r.Mmin / r.F, rel=1e-13)
    assert math.isfinite(M.e2.sum())


# I/B whose square root as sqrt gives differs in the last bit from the interpreter's ** 0.5
ROOT_NEAR_A_MIDPOINT = [1.5483874450023507, 2.8823402077053228, 1.0845737590419726, 3.6124709400538935]


def test_powers_are_the_interpreters_to_the_bit():
    M = pd.DataFrame({"XX": [0.0, 1.0, 2.0, 3.0], "Mmin": -2.0, "Mmax": 3.0, "F": 50.0, "B": 1.0,
                      "I": ROOT_NEAR_A_MIDPOINT, "v": 1.1, "v'": 1.7})
    ms.calcfuseau(M, None, -1.0, 18.0)
    for _, row in M.iterrows():
        I, B, F, v, vp = (float(row[k]) for k in ("I", "B", "F", "v", "v'"))
        i = (I / B) ** 0.5
        assert row.cmin == -i**2 * max((-1.0 * B / F - 1) / v, (1 - 18.0 * B / F) / vp)
        assert row.cmax == i**2 * min((1 - -1.0 * B / F) / vp, (18.0 * B / F - 1) / v)


def squares_near_a_midpoint(count, seed=5):
    """I/B values whose root i, squared by the interpreter's i ** 2, differs in the last bit from
    i * i: i taken next to the square root of a midpoint between two doubles."""
    rng = np.random.default_rng(seed)
    decimal.getcontext().prec = 60
    found = []
    while len(found) < count:
        a = float(rng.uniform(0.5, 8.0))
        i = float((decimal.Decimal(a) + decimal.Decimal(math.ulp(a)) / 2).sqrt())
        i = (i * i) ** 0.5
        if i**2 != i * i:
            found.append(i * i)
    return found


def test_powers_are_the_interpreters_over_many_rows(capsys):
    # Rows near a midpoint, for the root and for the square, among ordinary ones and a NaN, over
    # more rows than the computation takes at a time.
    rng = np.random.default_rng(3)
    I = rng.uniform(0.5, 8.0, 700)
    I[::23] = squares_near_a_midpoint(len(I[::23]))
    I[1::7] = ROOT_NEAR_A_MIDPOINT * (len(I[1::7]) // 4) + ROOT_NEAR_A_MIDPOINT[:len(I[1::7]) % 4]
    I[300] = math.nan
    M = pd.DataFrame({"XX": np.arange(700.0), "Mmin": rng.uniform(-5, 0, 700), "Mmax": rng.uniform(0, 5, 700),
                      "F": 50.0, "B": 1.0, "I": I, "v": rng.uniform(0.8, 1.4, 700), "v'": 1.7})
    ms.calcP1(M, -1.0, 18.0)
    ms.calcfuseau(M, None, -1.0, 18.0)
    F1, Fmax, dsig = 0, math.inf, 0
    for _, r in M.iterrows():
        I, B, F, v, vp = (float(r[k]) for k in ("I", "B", "F", "v", "v'"))
        i = (I / B) ** 0.5
        k = v * vp / (i**2 * (v + vp))
        F1 = max(F1, k * ((r.Mmax - r.Mmin) + -1.0 * B * i**2 * (1 / v + 1 / vp)))
        Fmax = min(Fmax, k * (-r.Mmax + r.Mmin + 18.0 * B * i**2 * (1 / v + 1 / vp)))
        dsig = max(dsig, (r.Mmax - r.Mmin) * max(v, vp) / (i**2 * B))
        cmin = -i**2 * max((-1.0 * B / F - 1) / v, (1 - 18.0 * B / F) / vp)
        cmax = i**2 * min((1 - -1.0 * B / F) / vp, (18.0 * B / F - 1) / v)
        expected = [cmin, cmax, -cmin - r.Mmin / F, cmax - r.Mmax / F]
        assert np.array_equal([r.cmin, r.cmax, r.e1, r.e2], expected, equal_nan=True)
    values = report_values(capsys.readouterr().out)
    assert [values["F1min"], values["F1max"], values["Dsig min"]] == [f"{x:8.3f}".strip() for x in (F1, Fmax, dsig)]


def test_e1avt_and_e2avt_are_copies(zoned):
    M, _ = zoned
    before = M[["e1avt", "e2avt"]].copy()
    M.loc[0, "e1"] = 99.0
    M.loc[0, "e2"] = 99.0
    pd.testing.assert_frame_equal(M[["e1avt", "e2avt"]], before)


# --- the builds of the row formulas: the generic one and the processor's own (AVX2 and FMA) ---------

SPECIAL = [math.nan, math.inf, -math.inf, 0.0, -0.0, -1.5, 5e-324, 1e300]


def awkward_table(n=601, seed=11):
    """Rows of every kind the formulas meet, over more rows than they take at a time and a count no
    vector width divides: roots and squares near a midpoint, and in each column NaN, infinities,
    zeros of both signs, a negative, a subnormal and a huge value (each column at other rows)."""
    rng = np.random.default_rng(seed)
    M = section_table(rng.uniform(-5, 0, n), rng.uniform(0, 5, n), F=rng.uniform(20, 80, n),
                      B=rng.uniform(0.5, 3, n), I=rng.uniform(0.5, 8, n), v=rng.uniform(0.3, 1.5, n),
                      vp=rng.uniform(0.3, 1.5, n))
    near = rng.choice(n, 24, replace=False)
    M.loc[near, "I"] = squares_near_a_midpoint(20) + ROOT_NEAR_A_MIDPOINT
    M.loc[near, "B"] = 1.0
    for k, c in enumerate(["I", "B", "v", "v'", "F", "Mmin", "Mmax"]):
        M.loc[k * 7 + 61 * np.arange(len(SPECIAL)), c] = SPECIAL
    return M


@pytest.fixture
def builds():
    """The builds to hold against each other; the processor's own runs again afterwards."""
    own = ms._kernels()
    yield ["generic", own]
    ms._kernels(own)


def test_the_processor_runs_its_fastest_build():
    flags = set()
    with contextlib.suppress(OSError):
        flags = set(pathlib.Path("/proc/cpuinfo").read_text().split())
    fast = platform.machine() == "x86_64" and {"avx2", "fma"} <= flags
    assert ms._kernels() == ("avx2_fma" if fast else "generic")
    with pytest.raises(ValueError):
        ms._kernels("avx512")


def test_builds_write_the_same_zone_bits(builds):
    zones = []
    for build in builds:
        ms._kernels(build)
        M = awkward_table()
        ms.calcfuseau(M, None, -1.0, 18.0)
        zones.append(M[["cmin", "cmax", "e1", "e2"]].to_numpy().view(np.int64))  # NaNs' bits included
    assert np.array_equal(*zones)


def test_builds_report_the_same_opening_bits(builds, capsys):
    # Each row alone (repeated, so that whole vectors of it run) with moments and limits large enough
    # that the report's three decimals show every bit of F1min, F1max and Dsig min; then all rows.
    M = awkward_table()
    M[["Mmin", "Mmax"]] *= 1e15
    reports = []
    for build in builds:
        ms._kernels(build)
        for r in range(len(M)):
            ms.calcP1(M.iloc[[r] * 9], -1e14, 1e15)
        ms.calcP1(M, -1e14, 1e15)
        reports.append(capsys.readouterr().out)
    assert reports[0] == reports[1]
