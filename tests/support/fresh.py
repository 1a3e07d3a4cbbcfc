"""What a module binds at import, read in a fresh interpreter: tests that rebind a module's
names move them in its dict, so the order is only meaningful before any test touched it."""
import subprocess
import sys


def fresh_names(module):
    """The names the module binds, in order, without the interpreter's dunder names."""
    code = f"import {module} as m; print(*[k for k in vars(m) if k[:2] != '__'])"
    return subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, check=True).stdout.split()
