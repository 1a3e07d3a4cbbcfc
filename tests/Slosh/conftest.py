import pathlib
import sys

# The written algorithms, transcribed in numpy, are the tests' oracle: tankwave_reference.py.
sys.path.insert(0, str(pathlib.Path(__file__).parent))
