"""Writing wind-study data folders: semicolon tables of the format the structure model reads."""
import os


def write_table(path, columns, rows, comment=None):
    """Writes a " ; "-separated table: a header of `columns`, then `rows`, with an optional
    leading comment line."""
    lines = [] if comment is None else ["# " + comment]
    lines.append(" ; ".join(columns))
    lines += [" ; ".join(str(v) for v in row) for row in rows]
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


TYPE_COLUMNS = ["ANGLE", "CX", "CZ", "CL", "CM", "DCX", "DCZ", "DCM"]
GEO_COLUMNS = ["EL", "XA", "YA", "ZA", "XB", "YB", "ZB", "TY", "B"]
SHAPE_COLUMNS = ["EL", "DXA", "DYA", "DZA", "DXB", "DYB", "DZB", "RXA", "RYA", "RZA", "RXB", "RYB", "RZB"]


def constant_type(CX=1.0, CZ=0.0, CL=0.0, CM=0.0, DCX=0.0, DCZ=0.0, DCM=0.0):
    """Rows of a type table whose coefficients do not depend on the incidence."""
    return [[a, CX, CZ, CL, CM, DCX, DCZ, DCM] for a in (-180, 0, 180)]


def write_case(folder, types, elements, modes=(), caracmode=None, case="", scanlan=None):
    """A data folder `folder` (created) with a type table per entry of `types` (code -> rows of
    TYPE_COLUMNS), Scanlan tables `scanlan` (code -> (columns, rows)), and in its sub-folder
    `case` the GEOMODE rows `elements`, one MODE<k> file per entry of `modes` (rows of
    SHAPE_COLUMNS) and CARACMODE rows (FREQ, MASSE, AMOR; one per mode at 1 Hz, 100 t, 0.01 by
    default). Returns the `pathdon` to give to the model (with its trailing separator)."""
    case_folder = os.path.join(folder, case)
    os.makedirs(case_folder, exist_ok=True)
    for code, rows in types.items():
        write_table(os.path.join(folder, "CARACTY" + code), TYPE_COLUMNS, rows, comment="type " + code)
    for code, (columns, rows) in (scanlan or {}).items():
        write_table(os.path.join(folder, "SCANLANTY" + code), columns, rows)
    write_table(os.path.join(case_folder, "GEOMODE"), GEO_COLUMNS, elements)
    if caracmode is None:
        caracmode = [[1.0, 100.0, 0.01] for _ in modes]
    write_table(os.path.join(case_folder, "CARACMODE"), ["FREQ", "MASSE", "AMOR"], caracmode, comment="modes")
    for k, rows in enumerate(modes, start=1):
        write_table(os.path.join(case_folder, "MODE%d" % k), SHAPE_COLUMNS, rows)
    return str(folder) + os.sep


def still(name):
    """A mode-shape row that does not move element `name`."""
    return [name] + [0.0] * 12


def damage_cell(path, row, column, value=None):
    """Rewrites cell `column` of data row `row` (from 1, after the "#" comment lines and the
    header) of the table file `path` as the text `value`; with None, that row stops just
    before the cell (a truncated line)."""
    with open(path) as f:
        lines = f.read().splitlines()
    data = [i for i, line in enumerate(lines) if not line.startswith("#")]
    header = [c.strip() for c in lines[data[0]].split(";")]
    at = data[row]
    cells = lines[at].split(";")
    k = header.index(column)
    lines[at] = ";".join(cells[:k] if value is None else cells[:k] + [" %s " % value] + cells[k + 1:])
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")
