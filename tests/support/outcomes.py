"""What a call gives, in a form that compares bits, types and failures alike."""


def outcome(f, *args, **kwargs):
    """The result's type and exact value (float.hex for floats, element by element for arrays),
    or the exception's type and text."""
    try:
        r = f(*args, **kwargs)
    except Exception as e:  # the exceptions are part of what is compared
        return ("raises", type(e), str(e))
    if hasattr(r, "dtype") and getattr(r, "shape", ()) != ():
        return ("array", r.dtype, tuple(float(x).hex() for x in r.ravel()))
    if isinstance(r, float):
        return (type(r), r.hex())
    return (type(r), r)
