"""Debian's Audacity driven through its mod-script-pipe module, in a home
folder of the test's own under the test's own Xvfb (xvfb-run -a).

Audacity loads the module only when its configuration names it enabled
(1) together with the modification time of the module file it approved;
without that time it registers the module as new and leaves it off. The
pipes have fixed names per user (/tmp/audacity_script_pipe.to.UID and
.from.UID), so one Audacity case runs at a time on a machine: the others
wait for its lock.
"""
import datetime
import fcntl
import os
import signal
import subprocess
import time
from pathlib import Path

from . import xwindow

MODULE = Path("/usr/lib/audacity/modules/mod-script-pipe.so")
LOCK = Path("/tmp/lamentine-audacity-test.lock")


class AudacityError(RuntimeError):
    pass


def config_text():
    approved = datetime.datetime.fromtimestamp(MODULE.stat().st_mtime).strftime("%Y-%m-%dT%H:%M:%S")
    return (f"[GUI]\nShowSplashScreen=0\n"
            # WAV exports as 32-bit float (libsndfile's SF_FORMAT_WAV 0x10000, SF_FORMAT_FLOAT 6)
            f"[FileFormats/ExportFormat_SF1_Type]\nWAV_10000=6\n"
            f"[Module]\nmod-script-pipe=1\n"
            f"[ModulePath]\nmod-script-pipe={MODULE}\n"
            f"[ModuleDateTime]\nmod-script-pipe={approved}\n")


class Audacity:
    def __init__(self, work, lv2_path):
        self.work, self.lv2_path = Path(work), lv2_path
        uid = os.getuid()
        self.to_pipe = Path(f"/tmp/audacity_script_pipe.to.{uid}")
        self.from_pipe = Path(f"/tmp/audacity_script_pipe.from.{uid}")

    def __enter__(self):
        self.lock = open(LOCK, "w")
        fcntl.flock(self.lock, fcntl.LOCK_EX)
        # left by an Audacity that did not close them; they would be opened
        # before this Audacity makes its own
        for pipe in (self.to_pipe, self.from_pipe):
            pipe.unlink(missing_ok=True)
        home = self.work / "home"
        (home / ".config" / "audacity").mkdir(parents=True, exist_ok=True)
        (home / ".config" / "audacity" / "audacity.cfg").write_text(config_text())
        env = dict(os.environ)
        env.update(HOME=str(home), XDG_CONFIG_HOME=str(home / ".config"), XDG_DATA_HOME=str(home / ".local/share"),
                   XDG_CACHE_HOME=str(home / ".cache"), GSETTINGS_BACKEND="memory", LV2_PATH=self.lv2_path)
        self.log = open(self.work / "audacity.log", "w")
        self.proc = subprocess.Popen(["audacity"], env=env, stdout=self.log, stderr=subprocess.STDOUT,
                                     stdin=subprocess.DEVNULL, start_new_session=True)
        deadline = time.monotonic() + 60
        while not (self.to_pipe.exists() and self.from_pipe.exists()):
            if self.proc.poll() is not None or time.monotonic() > deadline:
                self.__exit__(None, None, None)
                raise AudacityError(f"Audacity opened no script pipe; see {self.work / 'audacity.log'}")
            time.sleep(0.3)
        self.to = open(self.to_pipe, "w")
        self.frm = open(self.from_pipe, "r")
        # A command sent while Audacity still starts up is lost: its main
        # window is up first.
        if xwindow.find_window("^Audacity$", timeout=60) is None:
            self.__exit__(None, None, None)
            raise AudacityError(f"Audacity's window did not appear; see {self.work / 'audacity.log'}")
        time.sleep(3)
        return self

    def command(self, text):
        """Sends one scripting command; returns Audacity's answer (without the
        closing "BatchCommand finished" line)."""
        self.to.write(text + "\n")
        self.to.flush()
        lines = []
        while True:
            line = self.frm.readline()
            if line == "":
                raise AudacityError(f"Audacity closed its pipe during: {text}")
            if line == "\n" and lines and lines[-1].startswith("BatchCommand finished"):
                break
            lines.append(line.rstrip("\n"))
        if not lines[-1].endswith("OK"):
            raise AudacityError(f"Audacity: '{text}' -> {lines[-1]}\n" + "\n".join(lines[:-1]))
        return "\n".join(lines[:-1])

    def __exit__(self, *exc):
        if getattr(self, "to", None):
            try:
                self.to.write("Exit:\n")
                self.to.flush()
            except OSError:
                pass
        if self.proc.poll() is None:
            try:
                self.proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                os.killpg(self.proc.pid, signal.SIGKILL)
                self.proc.wait()
        for f in ("to", "frm"):
            if getattr(self, f, None):
                try:
                    getattr(self, f).close()
                except OSError:
                    pass
        self.log.close()
        fcntl.flock(self.lock, fcntl.LOCK_UN)
        self.lock.close()
        return False
