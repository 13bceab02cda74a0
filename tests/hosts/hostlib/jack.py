"""A JACK server of the test's own: `jackd -d dummy` under a name no other
test run uses, started for one case and stopped after it. Clients find it
through JACK_DEFAULT_SERVER and never start a server of their own."""
import os
import signal
import subprocess
import time
import uuid


class JackError(RuntimeError):
    pass


class DummyJack:
    def __init__(self, log_path, rate=48000, period=512):
        self.name = f"lamentine-test-{os.getpid()}-{uuid.uuid4().hex[:8]}"
        self.rate, self.period, self.log_path = rate, period, log_path
        self.proc = None

    def env(self, base=None):
        env = dict(base or os.environ)
        env.update(JACK_DEFAULT_SERVER=self.name, JACK_NO_START_SERVER="1",
                   # no D-Bus device reservation: the dummy backend needs no sound card
                   JACK_NO_AUDIO_RESERVATION="1")
        return env

    def __enter__(self):
        self.log = open(self.log_path, "a")
        self.proc = subprocess.Popen(["jackd", "--no-realtime", "-n", self.name, "-d", "dummy",
                                      "-r", str(self.rate), "-p", str(self.period)],
                                     stdout=self.log, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL,
                                     env=self.env(), start_new_session=True)
        deadline = time.monotonic() + 15
        while time.monotonic() < deadline:
            if self.proc.poll() is not None:
                raise JackError(f"jackd exited with {self.proc.returncode}; see {self.log_path}")
            r = subprocess.run(["jack_lsp"], env=self.env(), stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL, timeout=10)
            if r.returncode == 0:
                return self
            time.sleep(0.2)
        self.__exit__(None, None, None)
        raise JackError(f"jackd {self.name} did not come up in 15 s; see {self.log_path}")

    def __exit__(self, *exc):
        if self.proc and self.proc.poll() is None:
            os.killpg(self.proc.pid, signal.SIGTERM)
            try:
                self.proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                os.killpg(self.proc.pid, signal.SIGKILL)
                self.proc.wait()
        self.log.close()
        return False
