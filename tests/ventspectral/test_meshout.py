"""The VTK export script: it runs at import, so every run is a fresh interpreter in a working
directory laid out as the script expects (the study in TEST/)."""
import math
import os
import subprocess
import sys

import numpy as np
import pytest

from windcase import constant_type, write_case

IMPORT = "import brantel.ventspectral.meshout as meshout\n"
HEADER = ["# vtk DataFile Version 3.0", "Coefficients", "ASCII", "DATASET POLYDATA"]

# End points: a column of integers stays ints in the geometry table, one float makes it floats.
ELEMENTS = [
    ["D1", 0, 0, 10, 0, 20, 10, "A", 2.0],  # along y
    ["D2", 0, 20, 10, 0.5, 40, 11, "A", 2.0],  # inclined
    ["P1", 3, 4, 0, 13, 4, 0, "A", 1.0],  # along the wind
]


def as_read(elements):
    """The end points as the geometry table holds them (column by column)."""
    columns = list(zip(*[e[1:7] for e in elements]))
    columns = [[float(v) for v in c] if any(isinstance(v, float) for v in c) else list(c) for c in columns]
    return [row for row in zip(*columns)]


def study(folder, elements, modes=1):
    """The data folder TEST/ of the script in `folder`: one element type, the elements, modes."""
    shapes = [[[e[0]] + [0.01 * (k + 1)] * 12 for e in elements] for k in range(modes)]
    scanlan = {"A": (["Vred", "H1", "A1"], [[0, 0.0, 0.0], [20, -1.0, 0.5]])}  # so the study prints nothing
    write_case(os.path.join(folder, "TEST"), {"A": constant_type(CX=1.2, CZ=0.3)}, elements, modes=shapes,
               scanlan=scanlan)


def run(folder, code=IMPORT, check=True):
    result = subprocess.run([sys.executable, "-c", code], cwd=folder, capture_output=True, text=True)
    if check:
        assert result.returncode == 0, result.stderr
    return result


def vtk_lines(folder):
    with open(os.path.join(folder, "SORTIES", "repres.vtk")) as f:
        return f.read().split("\n")


def wind_vectors(ptA, ptB):
    """uloc and vloc after the script's wind frame: the model's vertical x axis turned by 90
    degrees about y."""
    angle = math.radians(90)
    k, x = np.array([0.0, 1.0, 0.0]), np.array([0.0, 0.0, 1.0])
    W = x * math.cos(angle) + np.cross(k, x) * math.sin(angle) + k * k.dot(x) * (1 - math.cos(angle))
    E = (np.array(ptB, float) - np.array(ptA, float)) / np.linalg.norm(np.subtract(ptB, ptA))
    v = np.cross(W, E)
    vloc = v / np.linalg.norm(v) if np.linalg.norm(v) > 0 else v
    return np.cross(E, vloc), vloc


def expected_layout(elements):
    """The file's lines, the vector lines as their numbers (compared to within rounding)."""
    n = len(elements)
    lines = HEADER + ["POINTS %d FLOAT" % (2 * n)]
    for p in as_read(elements):
        lines += [" ".join(str(c) for c in p[:3]), " ".join(str(c) for c in p[3:])]
    lines += ["LINES %d %d" % (n, 3 * n)] + ["2 %d %d" % (2 * k, 2 * k + 1) for k in range(n)]
    lines += ["POINT_DATA %d" % (2 * n)]
    vectors = [wind_vectors(e[1:4], e[4:7]) for e in elements]
    for label, which in (("Uloc", 0), ("Vloc", 1)):
        lines.append("VECTORS %s float" % label)
        for u in vectors:
            lines += [tuple(u[which])] * 2
    return lines + [""]


def assert_layout(lines, elements):
    expected = expected_layout(elements)
    assert len(lines) == len(expected)
    for got, want in zip(lines, expected):
        if isinstance(want, str):
            assert got == want
        else:
            words = got.split(" ")
            assert all(w == str(float(w)) for w in words)  # the interpreter's str of a float
            assert tuple(float(w) for w in words) == pytest.approx(want, abs=1e-12)


@pytest.mark.parametrize("count", [0, 1, 3])
def test_vtk_file_layout(tmp_path, count):
    elements = ELEMENTS[:count]
    study(tmp_path, elements)
    code = IMPORT + "print(sorted(n for n in ('elem', 'i') if hasattr(meshout, n)))\n"
    out = run(tmp_path, code).stdout
    assert out == "./SORTIES/TEST\n" + ("['elem', 'i']\n" if count else "[]\n")
    lines = vtk_lines(tmp_path)
    assert_layout(lines, elements)
    if count == 3:
        assert lines[lines.index("LINES 3 9") + 3] == "2 4 5"
        start = lines.index("VECTORS Uloc float")
        assert lines[start + 5] == lines[start + 6] != lines[start + 4]
        assert lines[5:7] == ["0 0 10", "0.0 20 10"]  # an int 0 is written 0, a float 0.0 is 0.0


def test_study_outputs_and_names_left(tmp_path):
    study(tmp_path, ELEMENTS)
    code = IMPORT + (
        "names = [k for k in vars(meshout) if not k.startswith('__')]\n"
        "print(names)\n"
        "print(meshout.dir, meshout.i, meshout.elem.name, meshout.directory, meshout.file.closed)\n"
        "print(type(meshout.modelv).__name__, meshout.modelv.uref, meshout.modelv.rho(meshout.elem))\n"
        "print(meshout.modelst.structure[-1] is meshout.elem, meshout.vent.__name__)\n"
    )
    out = run(tmp_path, code).stdout.splitlines()
    assert out[0] == "./SORTIES/TEST"
    assert out[1] == str(["sys", "pickle", "collections", "numpy", "math", "os", "vent", "ModelVent",
                          "ModelVentVELTRA", "Point", "modelv", "dir", "modelst", "directory", "file", "elem", "i"])
    assert out[2:] == ["90 1 P1 ./SORTIES/TEST True", "ModelVentVELTRA 31.3 1.18", "True brantel.ventspectral.vent"]
    assert sorted(os.listdir(tmp_path / "SORTIES" / "TEST")) == \
        ["Caracteristiques.csv", "Chargement.txt", "Dep_mod.csv", "Forces_gen.csv"]


def test_vtk_file_read_back_by_vtk(tmp_path):
    import vtk  # a test dependency: this client must run, not skip

    study(tmp_path, ELEMENTS)
    run(tmp_path)
    reader = vtk.vtkPolyDataReader()
    reader.SetFileName(str(tmp_path / "SORTIES" / "repres.vtk"))
    reader.ReadAllVectorsOn()  # both vector fields, not only the first
    reader.Update()
    assert reader.IsFilePolyData() and reader.GetHeader() == "Coefficients"
    data = reader.GetOutput()
    assert data.GetNumberOfPoints() == 6 and data.GetNumberOfLines() == 3 and data.GetNumberOfPolys() == 0
    ends = [p for e in ELEMENTS for p in (e[1:4], e[4:7])]
    for k, p in enumerate(ends):
        assert data.GetPoint(k) == pytest.approx(p)
    connectivity = data.GetLines()
    ids = vtk.vtkIdList()
    connectivity.InitTraversal()
    cells = []
    while connectivity.GetNextCell(ids):
        cells.append([ids.GetId(j) for j in range(ids.GetNumberOfIds())])
    assert cells == [[0, 1], [2, 3], [4, 5]]
    fields = data.GetPointData()
    for which, name in ((0, "Uloc"), (1, "Vloc")):
        array = fields.GetArray(name)
        assert array.GetNumberOfTuples() == 6 and array.GetNumberOfComponents() == 3
        for k, e in enumerate(ELEMENTS):
            want = wind_vectors(e[1:4], e[4:7])[which]
            # float32 in the reader
            assert array.GetTuple3(2 * k) == pytest.approx(want, abs=1e-6)
            assert array.GetTuple3(2 * k + 1) == pytest.approx(want, abs=1e-6)


def test_runs_once_per_process(tmp_path):
    study(tmp_path, ELEMENTS[:1])
    code = IMPORT + (
        "import importlib, os, sys\n"
        "first = meshout\n"
        "os.remove('SORTIES/repres.vtk')\n"
        "import brantel.ventspectral.meshout\n"
        "importlib.reload(first)\n"
        "del sys.modules['brantel.ventspectral.meshout']\n"
        "import brantel.ventspectral.meshout as again\n"
        "print(again is first, os.path.exists('SORTIES/repres.vtk'))\n"
    )
    assert run(tmp_path, code).stdout == "./SORTIES/TEST\nTrue False\n"


def test_failed_run_leaves_module_unloaded_and_runs_again(tmp_path):
    code = (
        "import os, shutil, sys\n"
        "try:\n"
        "    import brantel.ventspectral.meshout\n"
        "except FileNotFoundError as e:\n"
        "    print('failed', 'brantel.ventspectral.meshout' in sys.modules, os.path.exists('SORTIES'))\n"
        "shutil.copytree('STUDY/TEST', 'TEST')\n"
        "import brantel.ventspectral.meshout as meshout\n"
        "print(meshout.elem.name)\n"
    )
    study(tmp_path / "STUDY", ELEMENTS[:1])
    out = run(tmp_path, code).stdout
    assert out == "failed False False\n./SORTIES/TEST\nD1\n"


def test_existing_output_folder_is_used_and_printed(tmp_path):
    study(tmp_path, ELEMENTS[:1])
    os.makedirs(tmp_path / "SORTIES" / "TEST")
    (tmp_path / "SORTIES" / "TEST" / "keep.txt").write_text("x")
    (tmp_path / "SORTIES" / "repres.vtk").write_text("old\n" * 100)
    assert run(tmp_path).stdout == "./SORTIES/TEST\n"
    assert (tmp_path / "SORTIES" / "TEST" / "keep.txt").read_text() == "x"
    assert_layout(vtk_lines(tmp_path), ELEMENTS[:1])  # the old file overwritten, not appended to


def test_missing_outside_module_fails_before_any_file(tmp_path):
    study(tmp_path, ELEMENTS[:1])
    code = "import sys\nsys.modules['veltra'] = None\n" + IMPORT
    result = run(tmp_path, code, check=False)
    assert result.returncode != 0 and "ModuleNotFoundError" in result.stderr
    assert not (tmp_path / "SORTIES").exists()


def test_wind_model_failure_at_the_coefficients_leaves_the_folder_and_no_vtk_file(tmp_path):
    # The outside veltra replaced by a model whose speed fails: the study loads, the folder is
    # made and printed, then the coefficients raise the model's own exception.
    study(tmp_path, ELEMENTS[:1])
    code = (
        "import sys, types\n"
        "import brantel.veltra\n"
        "class Failing(brantel.veltra.ModelVentVELTRA):\n"
        "    def U(self, elem):\n"
        "        raise RuntimeError('vent indisponible')\n"
        "sys.modules['veltra'] = types.SimpleNamespace(ModelVentVELTRA=Failing)\n"
        "try:\n"
        "    import brantel.ventspectral.meshout\n"
        "except RuntimeError as e:\n"
        "    print(e, 'brantel.ventspectral.meshout' in sys.modules)\n"
    )
    assert run(tmp_path, code).stdout == "./SORTIES/TEST\nvent indisponible False\n"
    assert (tmp_path / "SORTIES" / "TEST").is_dir()
    assert not (tmp_path / "SORTIES" / "repres.vtk").exists()


def test_unknown_element_type_fails_at_the_study(tmp_path):
    study(tmp_path, [["D1", 0, 0, 10, 0, 20, 10, "Z", 2.0]])
    result = run(tmp_path, check=False)
    assert "KeyError" in result.stderr and not (tmp_path / "SORTIES").exists()


def test_a_full_disk_keeps_the_previous_vtk_file(tmp_path):
    # The disk fills up after the header lines: the file the study wrote before stays whole.
    study(tmp_path, ELEMENTS)
    os.makedirs(tmp_path / "SORTIES")
    (tmp_path / "SORTIES" / "repres.vtk").write_text("old\n")
    code = (
        "import builtins, errno, os\n"
        "real_open = builtins.open\n"
        "class FillsUp:\n"
        "    def __init__(self, f):\n"
        "        self.f, self.lines = f, 0\n"
        "    def write(self, text):\n"
        "        self.lines += 1\n"
        "        if self.lines > 3:\n"
        "            raise OSError(errno.ENOSPC, os.strerror(errno.ENOSPC))\n"
        "        return self.f.write(text)\n"
        "    def close(self):\n"
        "        self.f.close()\n"
        "def opener(file, mode='r', *args, **kwargs):\n"
        "    f = real_open(file, mode, *args, **kwargs)\n"
        "    return FillsUp(f) if 'repres.vtk' in str(file) and mode == 'w' else f\n"
        "builtins.open = opener\n"
        "try:\n"
        "    " + IMPORT +
        "except OSError as e:\n"
        "    print(e.strerror)\n"
    )
    assert run(tmp_path, code).stdout == "./SORTIES/TEST\nNo space left on device\n"
    assert sorted(os.listdir(tmp_path / "SORTIES")) == ["TEST", "repres.vtk"]
    assert (tmp_path / "SORTIES" / "repres.vtk").read_text() == "old\n"
