"""Output files written as opening them writes them: the mode and owner of the file replaced, a
symlink written through, a folder that takes no new file written in place, a device or a pipe
written into. Envel.write to a path stands for every writer of the package (one helper serves
them all); several files replaced together are checked on `dessin` and the wind study."""
import errno
import os
import stat
import tempfile

import pandas as pd
import pytest

from brantel.donnees.enveloppe import Envel


def permission_bits_bind():
    """Whether this process is stopped by a folder's and a file's permission bits (root is not)."""
    with tempfile.TemporaryDirectory() as folder:
        os.chmod(folder, 0o555)
        try:
            open(os.path.join(folder, "new"), "x").close()
            return False
        except PermissionError:
            return True
        finally:
            os.chmod(folder, 0o700)


BOUND = permission_bits_bind()


def envel(value):
    frame = pd.DataFrame([["E1", "N1", 1, value]], columns=["EL", "NO", "CR", "VAL"])
    return Envel(tab=frame.set_index(["EL", "NO", "CR"]))


def write(path, value=10.5):
    """Writes an envelope to `path`; returns the text the file must then hold."""
    envel(value).write(str(path))
    return f"EL;NO;CR;VAL\nE1;N1;1;{value}\n"


def hidden(folder):
    return [p.name for p in folder.iterdir() if p.name.startswith(".")]


@pytest.fixture
def umask():
    """Sets a umask for the test and puts the caller's back."""
    previous = os.umask(0o022)
    os.umask(previous)
    yield lambda mask: os.umask(mask)
    os.umask(previous)


@pytest.mark.parametrize("mode", [0o600, 0o640, 0o755, 0o664 if BOUND else 0o444], ids=oct)
def test_an_existing_file_keeps_its_mode(tmp_path, umask, mode):
    umask(0o022)
    path = tmp_path / "env.csv"
    path.write_text("old")
    path.chmod(mode)
    text = write(path)
    assert path.read_text() == text and stat.S_IMODE(path.stat().st_mode) == mode
    assert hidden(tmp_path) == []


@pytest.mark.parametrize("mask", [0o022, 0o077, 0o002, 0o027], ids=oct)
def test_a_new_file_has_the_mode_opening_it_gives(tmp_path, umask, mask):
    umask(mask)
    with open(tmp_path / "opened", "w"):
        pass
    write(tmp_path / "env.csv")
    mode = [stat.S_IMODE((tmp_path / name).stat().st_mode) for name in ("env.csv", "opened")]
    assert mode[0] == mode[1]


def test_another_users_file_stays_theirs(tmp_path, monkeypatch):
    path = tmp_path / "env.csv"
    path.write_text("old")
    path.chmod(0o666)  # theirs, and writable by all
    try:
        os.chown(path, 4321, 4322)
    except PermissionError:
        pytest.skip("a file owned by another user is made by root only")
    text = write(path)
    assert path.read_text() == text and (path.stat().st_uid, path.stat().st_gid) == (4321, 4322)
    # Where the owner cannot be given back (not root), the file is rewritten in place instead.
    inode = path.stat().st_ino

    def refused(*args, **kwargs):
        raise PermissionError(errno.EPERM, os.strerror(errno.EPERM))
    monkeypatch.setattr(os, "chown", refused)
    text = write(path, 7.25)
    assert path.read_text() == text and path.stat().st_ino == inode
    assert (path.stat().st_uid, path.stat().st_gid) == (4321, 4322) and hidden(tmp_path) == []


@pytest.mark.parametrize("links", [
    [("env.csv", "data/real.csv")],  # a link into another folder
    [("env.csv", "data/real.csv"), ("data/real.csv", "../chained.csv")],  # a chain, relative targets
    [("env.csv", "missing.csv")],  # a dangling link: opening it creates its target
])
def test_a_symlink_is_written_through(tmp_path, links):
    (tmp_path / "data").mkdir()
    for name, target in links:
        (tmp_path / name).symlink_to(target)
    end = (tmp_path / "env.csv").resolve()
    if links[-1][1] != "missing.csv":
        end.write_text("old")
        end.chmod(0o640)
    text = write(tmp_path / "env.csv")
    for name, target in links:
        assert os.readlink(tmp_path / name) == target  # every link left as it was
    assert end.read_text() == text and not end.is_symlink()
    if links[-1][1] != "missing.csv":
        assert stat.S_IMODE(end.stat().st_mode) == 0o640
    assert hidden(tmp_path) == [] and hidden(tmp_path / "data") == []


@pytest.fixture(params=["permissions", "stand-in"])
def refusing(request, tmp_path, monkeypatch):
    """(folder, close): close() makes the folder take no new file, by its permission bits (which
    do not stop root), or by a stand-in for the system refusing every file created in it (which
    root meets too)."""
    folder = tmp_path / "closed"
    folder.mkdir()
    if request.param == "permissions":
        if not BOUND:
            pytest.skip("this process writes in a folder whatever its mode")
        yield folder, lambda: folder.chmod(0o555)
        folder.chmod(0o700)
        return
    system_open = os.open

    def open_(path, flags, *args, **kwargs):
        if flags & os.O_CREAT and os.path.dirname(os.path.abspath(path)) == str(folder) \
                and not os.path.exists(path):
            raise PermissionError(errno.EACCES, os.strerror(errno.EACCES), path)
        return system_open(path, flags, *args, **kwargs)
    yield folder, lambda: monkeypatch.setattr(os, "open", open_)


def test_a_folder_taking_no_new_file_gets_its_file_written_in_place(refusing):
    folder, close = refusing
    path = folder / "env.csv"
    path.write_text("old, and longer than what replaces it " * 10)
    path.chmod(0o600)
    inode = path.stat().st_ino
    close()
    text = write(path)
    assert path.read_text() == text and path.stat().st_ino == inode
    assert stat.S_IMODE(path.stat().st_mode) == 0o600 and hidden(folder) == []


def test_a_folder_taking_no_new_file_refuses_a_missing_one_by_its_name(refusing):
    folder, close = refusing
    close()
    with pytest.raises(PermissionError) as raised:
        write(folder / "env.csv")
    assert raised.value.filename == str(folder / "env.csv") and os.listdir(folder) == []


@pytest.mark.skipif(not BOUND, reason="this process writes a read-only file")
@pytest.mark.parametrize("folder_mode", [0o755, 0o555], ids=oct)
def test_a_read_only_file_fails_as_opening_it_does(tmp_path, folder_mode):
    path = tmp_path / "env.csv"
    path.write_text("old")
    path.chmod(0o444)
    tmp_path.chmod(folder_mode)
    try:
        with pytest.raises(PermissionError) as opened:
            open(path, "w")
        with pytest.raises(PermissionError) as raised:
            write(path)
    finally:
        tmp_path.chmod(0o755)
    assert (raised.value.errno, raised.value.filename) == (opened.value.errno, opened.value.filename)
    assert path.read_text() == "old" and hidden(tmp_path) == []


@pytest.mark.parametrize("refusal", [pytest.param(errno.EBUSY, id="a file mounted on its own"),
                                     pytest.param(errno.EPERM, id="another's file in a sticky folder")])
def test_a_file_the_folder_will_not_replace_is_written_in_place(tmp_path, monkeypatch, refusal):
    path = tmp_path / "env.csv"
    path.write_text("old")
    inode = path.stat().st_ino

    def replace(source, destination):
        raise OSError(refusal, os.strerror(refusal), source, None, destination)
    monkeypatch.setattr(os, "replace", replace)
    text = write(path)
    assert path.read_text() == text and path.stat().st_ino == inode and hidden(tmp_path) == []


def test_a_pipe_is_written_into(tmp_path):
    pipe = tmp_path / "env.csv"
    os.mkfifo(pipe)
    reader = os.open(pipe, os.O_RDONLY | os.O_NONBLOCK)  # a reader, so that opening it to write returns
    try:
        text = write(pipe)
        assert os.read(reader, 1 << 16).decode() == text
    finally:
        os.close(reader)
    assert stat.S_ISFIFO(pipe.lstat().st_mode) and hidden(tmp_path) == []


def test_a_folder_as_the_name_fails_as_opening_it_does(tmp_path):
    (tmp_path / "env.csv").mkdir()
    with pytest.raises(IsADirectoryError) as opened:
        open(tmp_path / "env.csv", "w")
    with pytest.raises(IsADirectoryError) as raised:
        write(tmp_path / "env.csv")
    assert (raised.value.errno, raised.value.filename) == (opened.value.errno, str(tmp_path / "env.csv"))
    assert hidden(tmp_path) == []


def test_a_name_near_the_systems_limit_is_written(tmp_path):
    path = tmp_path / ("é" * 120 + ".csv")  # 244 bytes: opening takes it, a longer temporary would not
    open(path, "w").close()
    text = write(path)
    assert path.read_text() == text and hidden(tmp_path) == []
