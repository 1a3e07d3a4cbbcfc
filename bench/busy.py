"""Native solves on a busy machine: the BLAS threads each solve chooses, against one BLAS thread.

Four cases: the example tank (examples/tank, 114 elements) swept over 24 wave frequencies, one
call each; the same 24 calls shared by four Python threads (the small solves of several threads
run side by side); the 1,000-element tank of bench/tankwave.py, one call; the 20 x 12 frame of
bench/frame.py (sparse), build and solve. Each is timed in a fresh interpreter, as the best of
several runs (other work on the machine only ever adds time), in three settings:

- baseline: OPENBLAS_NUM_THREADS=1 in the environment, nothing else running from here;
- quiet: the package's own choice of threads, nothing else running from here;
- busy: the package's own choice beside eight processes that spin on the cores.

It prints each figure and its ratio to the baseline. The machine is rarely truly quiet: on a
shared machine read "quiet" as "without our spinners".
"""
import argparse
import multiprocessing
import os
import subprocess
import sys
import time
import warnings

HERE = os.path.dirname(os.path.abspath(__file__))
CASES = ("example tank x 24", "the same, 4 threads", "tank 1000 elements", "frame 20 x 12")
THREADS = 4
SPINNERS = 8


def spin():
    while True:
        pass


def example_tank_calls():
    """The example tank at 24 wave frequencies: the free-surface condition w²/g·phi + q = 0."""
    from brantel.Slosh.tankwave import lecDonnees

    Elem, Cond, Perm = lecDonnees(os.path.join(HERE, "..", "examples", "tank", "tank_wavemaker.txt"))
    surface = Cond[:, 0] != 0
    calls = []
    for k in range(24):
        c = Cond.copy()
        c[surface, 0] = (1.0 + 0.1 * k) ** 2 / 9.81
        calls.append((Elem, c, Perm))
    return calls


def example_tank_sweep():
    from brantel.Slosh.tankwave import tankwave

    calls = example_tank_calls()

    def run():
        for args in calls:
            tankwave(*args)

    return run


def example_tank_threads():
    """The same 24 calls, each of four threads making six."""
    import threading

    from brantel.Slosh.tankwave import tankwave

    calls = example_tank_calls()

    def share(part):
        for args in part:
            tankwave(*args)

    def run():
        threads = [threading.Thread(target=share, args=(calls[i::THREADS],)) for i in range(THREADS)]
        for t in threads:
            t.start()
        for t in threads:
            t.join()

    return run


def tank_1000():
    import tempfile

    from brantel.Slosh import tankwave as tw
    from tankwave import segment_file

    with tempfile.TemporaryDirectory() as folder:
        data = tw.lecDonnees(segment_file(folder, 1000))
    return lambda: tw.tankwave(*data)


def frame_20_12():
    from frame import build

    return lambda: build(20, 12).solve_statique()


def time_case(name, runs):
    """In this interpreter: the best of `runs` timed calls of the case, after one untimed call."""
    warnings.simplefilter("ignore", PendingDeprecationWarning)  # numpy.matrix
    sys.path.insert(0, HERE)
    run = dict(zip(CASES, (example_tank_sweep, example_tank_threads, tank_1000, frame_20_12)))[name]()
    run()
    best = float("inf")
    for _ in range(runs):
        start = time.perf_counter()
        run()
        best = min(best, time.perf_counter() - start)
    return best


def in_fresh_interpreter(name, runs, one_thread):
    env = dict(os.environ)
    env.pop("OPENBLAS_NUM_THREADS", None)
    if one_thread:
        env["OPENBLAS_NUM_THREADS"] = "1"
    out = subprocess.run([sys.executable, __file__, "--case", name, "--runs", str(runs)], env=env,
                         check=True, capture_output=True, text=True).stdout
    return float(out)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=5, help="timed runs per figure (the best is kept)")
    parser.add_argument("--case", choices=CASES, help=argparse.SUPPRESS)  # a child interpreter's case
    args = parser.parse_args()
    if args.case:
        print(time_case(args.case, args.runs))
        return

    figures = {name: [in_fresh_interpreter(name, args.runs, one_thread) for one_thread in (True, False)]
               for name in CASES}
    spinners = [multiprocessing.Process(target=spin, daemon=True) for _ in range(SPINNERS)]
    for p in spinners:
        p.start()
    try:
        for name in CASES:
            figures[name].append(in_fresh_interpreter(name, args.runs, False))
    finally:
        for p in spinners:
            p.terminate()
            p.join()

    print(f"best of {args.runs} runs each, in seconds; busy = beside {SPINNERS} spinning processes "
          f"on {os.cpu_count()} cores")
    print(f"{'case':<20} {'1 thread':>10} {'quiet':>10} {'busy':>10} {'quiet/1':>8} {'busy/1':>8}")
    for name, (base, quiet, busy) in figures.items():
        print(f"{name:<20} {base:10.4f} {quiet:10.4f} {busy:10.4f} {quiet / base:7.1f}x {busy / base:7.1f}x")


if __name__ == "__main__":
    main()
