"""A writer that runs out of disk space halfway through its file, and the state of a folder to
compare before and after."""
import errno
import os


def fails_halfway(monkeypatch, owner, method, call=1):
    """Replace owner.method, a writer whose first argument is the file to write, by one whose
    `call`-th call writes the start of that file and then fails as a full disk does (the calls
    before it write as usual)."""
    original = getattr(owner, method)
    calls = []

    def write(self, file, *args, **kwargs):
        calls.append(file)
        if len(calls) < call:
            return original(self, file, *args, **kwargs)
        with open(file, "w") as f:
            f.write("start of the file")
        raise OSError(errno.ENOSPC, os.strerror(errno.ENOSPC))
    monkeypatch.setattr(owner, method, write)


def folder_state(folder):
    """{name: bytes} of every file in the folder."""
    return {p.name: p.read_bytes() for p in sorted(folder.iterdir()) if p.is_file()}
