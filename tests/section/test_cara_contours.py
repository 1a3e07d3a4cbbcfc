"""Module cara as a whole (its names, in order) and the contour builders tole, circle, toleT."""
import importlib.util
import math
import subprocess
import sys

import pytest

import brantel.section.cara as cara
import brantel.section.integration as integration

DOC = "Contour à définir dans le sens direct"


def test_module_binds_its_names_in_order():
    names = [n for n in vars(cara) if not n.startswith("__")]
    assert names[:18] == ["scipy", "plt", "tri", "matplotlib", "int_seg", "mticker", "np", "Point", "Polygon",
                          "Path", "math", "tole", "circle", "toleT", "equilibre", "deformations", "abc", "pivot"]
    assert cara.int_seg is integration.int_seg
    assert cara.scipy.optimize.minimize is not None and cara.plt.__name__ == "matplotlib.pyplot"
    assert cara.tri.__name__ == "matplotlib.tri" and cara.mticker.__name__ == "matplotlib.ticker"
    assert cara.Point.__module__.startswith("shapely") and cara.Path.__module__ == "matplotlib.path"
    for name in ("tole", "circle", "toleT", "equilibre", "deformations", "abc", "pivot"):
        assert getattr(cara, name).__module__ == "brantel.section.cara"


def test_loaded_outside_its_package_the_relative_import_fails():
    spec = importlib.util.spec_from_file_location("cara", cara.__file__)
    module = importlib.util.module_from_spec(spec)
    with pytest.raises(ImportError):
        spec.loader.exec_module(module)
    assert not hasattr(module, "tole")


def test_import_prints_nothing(tmp_path):
    # Run away from the source tree, whose package folder holds no built module.
    out = subprocess.run([sys.executable, "-c", "import brantel.section.cara"], capture_output=True, text=True,
                         check=True, cwd=tmp_path)
    assert out.stdout == "" and out.stderr == ""


@pytest.mark.parametrize("f", [cara.tole, cara.circle, cara.toleT])
def test_builders_document_the_orientation(f):
    assert f.__doc__ == DOC


def exact(points):
    """The points with their number types, so that 0 and 0.0 differ."""
    return [[(type(x), x), (type(y), y)] for x, y in points]


@pytest.mark.parametrize("args,kwargs,expected", [
    ((0.02, 1.0), {}, [[0.5, -0.02], [0.5, 0], [-0.5, 0], [-0.5, -0.02], [0.5, -0.02]]),
    ((0.02, 1.0), {"xc": 2}, [[2.5, -0.02], [2.5, 0], [1.5, 0], [1.5, -0.02], [2.5, -0.02]]),
    ((2, 4), {}, [[2.0, -2], [2.0, 0], [-2.0, 0], [-2.0, -2], [2.0, -2]]),
])
def test_tole_exact_points(args, kwargs, expected):
    assert exact(cara.tole(*args, **kwargs)) == exact(expected)


@pytest.mark.parametrize("kwargs,bottom,top", [
    ({"yc": 0.5}, 0.49, 0.51),
    ({"ysup": 0.3, "yc": 0.5}, 0.28, 0.3),  # yc is ignored beside ysup
    ({"ysup": 0.3}, 0.28, 0.3),
])
def test_tole_levels(kwargs, bottom, top):
    pts = cara.tole(0.02, 1.0, **kwargs)
    assert [p[1] for p in pts] == pytest.approx([bottom, top, top, bottom, bottom])
    assert [p[0] for p in pts] == [0.5, 0.5, -0.5, -0.5, 0.5]


def test_contours_are_new_lists_closed_by_a_separate_point():
    pts = cara.tole(0.02, 1.0)
    assert pts[0] == pts[-1] and pts[0] is not pts[-1]
    assert cara.tole(0.02, 1.0) is not pts


def test_circle_points():
    pts = cara.circle(1)
    assert len(pts) == 16 and pts[0] == pts[-1] == [1.0, 0.0] and pts[0] is not pts[-1]
    # The angles of the formula ((2·pi)·i)/n through the math module.
    assert pts[1:-1] == [[math.cos(2 * math.pi * i / 15), math.sin(2 * math.pi * i / 15)] for i in range(1, 15)]
    four = cara.circle(1, n=4)
    assert four == [pytest.approx(p, abs=1e-15) for p in [[1, 0], [0, 1], [-1, 0], [0, -1], [1, 0]]]
    shifted = cara.circle(2, xc=1, yc=-1, n=4)
    assert shifted[1] == pytest.approx([1, 1], abs=1e-15) and shifted[0] == [3.0, -1.0]


def test_circle_degenerate_counts():
    assert cara.circle(1, n=1) == [[1.0, 0.0], [1.0, 0.0]]
    with pytest.raises(IndexError):
        cara.circle(1, n=0)
    with pytest.raises(TypeError):
        cara.circle(1, n=2.5)


def test_toleT_points():
    got = cara.toleT(0.5, 0.1, 1.0, 0.3, 0.2)
    expected = [[0.5, 0.4], [0.5, 0.5], [-0.5, 0.5], [-0.5, 0.4], [-0.1, 0.4], [-0.1, 0.1], [0.1, 0.1],
                [0.1, 0.4], [0.5, 0.4]]
    assert got == [pytest.approx(p, abs=1e-15) for p in expected]
    # Counter-clockwise: positive area.
    assert sum(a[0] * b[1] - b[0] * a[1] for a, b in zip(got[:-1], got[1:])) / 2 == pytest.approx(0.16)


@pytest.mark.parametrize("call", [
    lambda: cara.tole(0.02),
    lambda: cara.tole(0.02, 1.0, None, None, 0, 1),
    lambda: cara.tole(0.02, 1.0, zc=1),
    lambda: cara.circle(),
    lambda: cara.circle(1, r=1),
    lambda: cara.toleT(0.5, 0.1, 1.0, 0.3),
    lambda: cara.tole("a", 1.0),
])
def test_argument_errors_are_type_errors(call):
    with pytest.raises(TypeError):
        call()
