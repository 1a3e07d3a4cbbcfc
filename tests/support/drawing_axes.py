"""A fresh pyplot figure on the Agg backend for tests of drawing functions, and helpers to
read back what was drawn."""
import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402
import pytest  # noqa: E402


@pytest.fixture
def ax():
    """The current axes of a new figure, closed after the test."""
    fig = plt.figure()
    yield plt.gca()
    plt.close(fig)


def line_data(line):
    """(x, y) of a Line2D as float arrays."""
    return np.asarray(line.get_xdata(), float), np.asarray(line.get_ydata(), float)


def law_in_python(law):
    """The same law list with its stress element behind a Python function, so that the section
    drawings take their interpreter-level path."""
    sigma = law[0]
    return [lambda eps: sigma(eps)] + law[1:]
