"""The mixed-relation solver written as the dense numpy sequence: the oracle of the package's
eqsys, which agrees with it to rounding."""
import numpy


def dense_reference(K, D, A, B, C):
    F = numpy.matrix(numpy.linalg.inv(A * A + B * B))
    H = (-K) * F * A * C + D * F * B * C
    G = K * F * B + D * F * A
    XX = numpy.linalg.solve(G, H)
    return [F * B * XX + F * A * C, (-F) * A * XX + F * B * C]
