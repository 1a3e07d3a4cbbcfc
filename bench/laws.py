"""Law-list elements on plain floats: nanoseconds per call, one million calls per function
(median of five runs), with strains spread over every branch of the law."""
import brantel.section.lois as lois
from timing import median_seconds

CALLS = 1_000_000
RUNS = 5

LAWS = [
    ("loiPR(30.0, 0.002, 2.0)", lois.loiPR(30.0, 0.002, 2.0), (-0.001, 0.0035)),
    ("loiSARG(30.0, 0.0022, 1.5)", lois.loiSARG(30.0, 0.0022, 1.5), (-0.001, 0.0035)),
    ("loiEPs(345.0, 210000.0)", lois.loiEPs(345.0, 210000.0), (-0.01, 0.01)),
    ("loiLIN(210000.0)", lois.loiLIN(210000.0), (-0.01, 0.01)),
    ("loiEP(400.0, -300.0, 200000.0, 0.0005)", lois.loiEP(400.0, -300.0, 200000.0, 0.0005), (-0.01, 0.01)),
]


def strains(lo, hi, n=1000):
    return [lo + (hi - lo) * (i + 0.5) / n for i in range(n)]


def ns_per_call(f, xs):
    rounds = CALLS // len(xs)

    def run(f=f, xs=xs, rounds=rounds):  # plain locals, as fast as the loop they replace
        for _ in range(rounds):
            for x in xs:
                f(x)
    return median_seconds(run, RUNS) / (rounds * len(xs)) * 1e9


def main():
    xs = strains(-0.01, 0.01)
    print(f"calls per figure: {CALLS}, median of {RUNS} runs")
    print(f"loop overhead, abs(x): {ns_per_call(abs, xs):.0f} ns per call")
    for label, law, span in LAWS:
        xs = strains(*span)
        figures = "  ".join(f"{name} {ns_per_call(f, xs):.0f}" for name, f in zip(("sigma", "P1", "P2", "P3"), law))
        print(f"{label}: {figures} ns per call")


if __name__ == "__main__":
    main()
