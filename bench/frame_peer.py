"""The frame of bench/frame.py built and solved in OpenSeesPy, a peer to measure against (never a
dependency): elastic beam-columns with the same E, A and I, the same supports and nodal loads, a
sparse direct solver with a bandwidth-reducing numbering, one linear static step. It prints the
build + solve time and the peak memory above the imports, or "peer not installed".

    python bench/frame_peer.py --storeys 300 --bays 60

The peer's beams carry no shear deformation, so its displacements differ from ours by a few per
cent; the figure compared is the time of the same amount of work."""
import argparse
import resource
import time

parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
parser.add_argument("--storeys", type=int, default=100)
parser.add_argument("--bays", type=int, default=30)
args = parser.parse_args()
try:
    import openseespy.opensees as ops
except (ImportError, RuntimeError):  # its Linux wheel raises RuntimeError without the system BLAS
    print("peer not installed")
    raise SystemExit(0)


def peak_mib():
    return resource.getrusage(resource.RUSAGE_SELF).ru_maxrss / 1024


def build_and_solve(storeys, bays, h=3.2, span=6.0):
    ops.wipe()
    ops.model("basic", "-ndm", 2, "-ndf", 3)
    tag = lambda i, j: i * (bays + 1) + j + 1  # noqa: E731
    for i in range(storeys + 1):
        for j in range(bays + 1):
            ops.node(tag(i, j), j * span, i * h)
    for j in range(bays + 1):
        ops.fix(tag(0, j), 1, 1, 1)
    ops.geomTransf("Linear", 1)
    e = 0
    for i in range(storeys):
        for j in range(bays + 1):
            e += 1
            ops.element("elasticBeamColumn", e, tag(i, j), tag(i + 1, j), 0.36, 30e6, 5.4e-3, 1)
        for j in range(bays):
            e += 1
            ops.element("elasticBeamColumn", e, tag(i + 1, j), tag(i + 1, j + 1), 0.24, 30e6, 7.2e-3, 1)
    ops.timeSeries("Linear", 1)
    ops.pattern("Plain", 1, 1)
    for i in range(1, storeys + 1):
        ops.load(tag(i, 0), 12.0, 0.0, 0.0)
        for j in range(1, bays + 1):
            ops.load(tag(i, j), 0.0, -40.0, 0.0)
    ops.constraints("Plain")
    ops.numberer("RCM")
    ops.system("UmfPack")
    ops.integrator("LoadControl", 1.0)
    ops.algorithm("Linear")
    ops.analysis("Static")
    if ops.analyze(1) != 0:
        raise RuntimeError("the peer's analysis failed")
    return ops.nodeDisp(tag(args.storeys, 0), 1)


base = peak_mib()
start = time.perf_counter()
top = build_and_solve(args.storeys, args.bays)
elapsed = time.perf_counter() - start
print(f"peer frame {args.storeys} storeys x {args.bays} bays: build + solve {elapsed:.3f} s, "
      f"peak resident memory above the imports {peak_mib() - base:.0f} MiB, "
      f"top-left horizontal displacement {top:.9e}")
