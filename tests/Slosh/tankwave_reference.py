"""The segment reader, the kernels and the assembly transcribed in plain numpy, line by line as
the algorithms are written (the solver being numpy's dense sequence): the oracle that the module
agrees with, to rounding."""
import numpy

from eqsys_reference import dense_reference


@numpy.errstate(invalid="ignore")  # the e = 0 rows are computed, then overwritten or cut
def lecDonnees(geo):
    geo = numpy.array(geo, dtype=float, ndmin=2)
    n_geo = len(geo)
    geo[:, 7] = geo[:, 7] + numpy.linspace(1, 1, n_geo)
    rows = int(sum(geo[:, 7])) - n_geo + 1
    Elem, Cond, Perm = numpy.zeros((rows, 6)), numpy.zeros((rows, 3)), numpy.zeros((rows, 2))
    for i in numpy.arange(0, n_geo):
        n_i = int(geo[i, 7])
        indice1 = int(sum(geo[:i, 7])) - i
        indice2 = int(sum(geo[: i + 1, 7])) - i
        P1, P2 = geo[i, 0:2], geo[i, 2:4]
        h = 1 / (geo[i, 7] - 1) if n_i > 1 else numpy.inf
        Elem[indice1:indice2, 0:2] = numpy.add(numpy.dot(numpy.transpose([numpy.linspace(1, 0, n_i)]), [P1]),
                                               numpy.dot(numpy.transpose([numpy.linspace(0, 1, n_i)]), [P2]))
        Elem[indice1:indice2, 2:4] = numpy.add(
            numpy.dot(numpy.transpose([numpy.linspace(1 - h, 0 - h, n_i)]), [P1]),
            numpy.dot(numpy.transpose([numpy.linspace(0 + h, 1 + h, n_i)]), [P2]))
        Cond[indice1:indice2, :] = numpy.dot(numpy.transpose([numpy.linspace(1, 1, n_i)]), [geo[i, 4:7]])
        Perm[indice1:indice2, :] = numpy.dot(numpy.transpose([numpy.linspace(1, 1, n_i)]), [geo[i, 8:10]])
    Elem, Cond, Perm = Elem[0:-1, :], Cond[0:-1, :], Perm[0:-1, :]
    Elem[:, 4] = (Elem[:, 0] + Elem[:, 2]) / 2
    Elem[:, 5] = (Elem[:, 1] + Elem[:, 3]) / 2
    return [Elem, Cond, Perm]


def _frame(X1, Y1, X2, Y2, Xc, Yc):
    Xm = (X1 + X2) / 2
    Ym = (Y1 + Y2) / 2
    d = numpy.sqrt((X1 - X2) ** 2 + (Y1 - Y2) ** 2)
    xloc = -((Xc - Xm) * (X2 - X1) + (Yc - Ym) * (Y2 - Y1)) / d
    yloc = (-(Xc - Xm) * (Y2 - Y1) + (Yc - Ym) * (X2 - X1)) / d
    return d, yloc, xloc - d / 2, xloc + d / 2


def G_ij(X1, Y1, X2, Y2, Xc, Yc):
    d, yloc, x1, x2 = _frame(X1, Y1, X2, Y2, Xc, Yc)
    if yloc != 0:
        return -1 / (4 * numpy.pi) * (x1 * numpy.log(x1**2 + yloc**2) - x2 * numpy.log(x2**2 + yloc**2)
                                       + 2 * yloc * (numpy.arctan(x1 / yloc) - numpy.arctan(x2 / yloc)) + 2 * d)
    return -1 / (4 * numpy.pi) * (x1 * numpy.log(x1**2 + yloc**2) - x2 * numpy.log(x2**2 + yloc**2) + 2 * d)


def H_ij(X1, Y1, X2, Y2, Xc, Yc):
    d, yloc, x1, x2 = _frame(X1, Y1, X2, Y2, Xc, Yc)
    if yloc != 0:
        return 1 / (2 * numpy.pi) * (numpy.arctan(x1 / yloc) - numpy.arctan(x2 / yloc))
    return 0


def matrices(Elem, Perm):
    """S and D of the assembly (free term included)."""
    n = len(Elem)
    S = numpy.matrix(numpy.zeros((n, n)))
    D = numpy.matrix(numpy.zeros((n, n)))
    for i in range(n):
        for j in range(n):
            args = (Elem[j, 0], Elem[j, 1], Elem[j, 2], Elem[j, 3], Elem[i, 4], Elem[i, 5])
            S[i, j] = (Perm[j, 0] - Perm[j, 1]) * G_ij(*args)
            D[i, j] = (Perm[j, 0] - Perm[j, 1]) * H_ij(*args)
    D = D + 0.5 * (numpy.diag(Perm[:, 0]) + numpy.diag(Perm[:, 1]))
    return S, D


eqsys = dense_reference


def tankwave(Elem, Cond, Perm):
    A = numpy.matrix(numpy.diag(Cond[:, 0]))
    B = numpy.matrix(numpy.diag(Cond[:, 1]))
    C = numpy.transpose(numpy.matrix(Cond[:, 2]))
    S, D = matrices(Elem, Perm)
    return eqsys(D, S, A, B, C)
