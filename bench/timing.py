"""The benchmarks' clock: the median wall time of several runs of a call."""
import statistics
import time


def median_seconds(call, runs):
    """The median, over `runs` calls of `call()`, of the time one call takes, in seconds."""
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        call()
        times.append(time.perf_counter() - start)
    return statistics.median(times)
