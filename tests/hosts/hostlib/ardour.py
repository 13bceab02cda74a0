"""Runs Debian's Ardour headless (ardour7-lua with the Dummy backend) in a
folder of its own, and reads back what it did.

Ardour keeps its configuration in $XDG_CONFIG_HOME/ardour7 and its plug-in
cache in $XDG_CACHE_HOME/ardour7; HOME points into the work folder too (so no
~/.vst3 or ~/.lv2 of the user's is seen and nothing of theirs is written).
What Ardour needs that the Debian package does not set up by itself:

- its Dummy backend is hidden unless the configuration says hide-dummy-backend 0;
- it only loads VST3 bundles that ardour-vst3-scanner has put into its cache
  and that lie in a folder named by plugin-path-vst3;
- it finds LV2 bundles through LV2_PATH;
- Lua DSP scripts come from the scripts folder of the configuration, export
  presets from its export folder.
"""
import os
import re
import shutil
import signal
import subprocess
import time
import xml.etree.ElementTree as ET
from pathlib import Path

from . import jucestate, lamentine

ARDOUR_LUA = "/usr/bin/ardour7-lua"
ARDOUR_LIB = "/usr/lib/ardour7"
VST3_SCANNER = ARDOUR_LIB + "/ardour-vst3-scanner"
SYSTEM_LV2 = "/usr/lib/lv2"
HERE = Path(__file__).resolve().parent.parent
LUA_DIR = HERE / "ardour"
QUIT_GRACE_SECONDS = 5
# ardour/export/host-test.preset: names the file by its label and uses the
# format Ardour itself ships as "BWAV 32float Export" (32-bit float at the
# session rate, no dither, no normalising), so the export holds exactly what
# the plug-in produced.
EXPORT_PRESET = "0c3f3d5e-7a5b-4b8e-a0b4-2d6f1e9c7b22"

CONFIG = """<?xml version="1.0" encoding="UTF-8"?>
<Ardour>
  <Config>
    <Option name="hide-dummy-backend" value="0"/>
    <Option name="plugin-path-vst3" value="{vst3_path}"/>
    <Option name="plugin-path-lxvst" value=""/>
  </Config>
</Ardour>
"""


class ArdourError(RuntimeError):
    def __init__(self, message, fatal=False):
        super().__init__(message)
        # the script itself gave up (no plug-in, no backend...): running
        # Ardour again would give up the same way
        self.fatal = fatal


def lua_value(v):
    """A Python value as a Lua literal (for the plan file)."""
    if isinstance(v, bool):
        return "true" if v else "false"
    if v is None:
        return "nil"
    if isinstance(v, (int, float)):
        if v != v or v in (float("inf"), float("-inf")):
            raise ValueError("no Lua literal for " + repr(v))
        return repr(v)
    if isinstance(v, (str, Path)):
        s = str(v)
        return '"' + s.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n") + '"'
    if isinstance(v, dict):
        return "{" + ", ".join(f"[{lua_value(k)}] = {lua_value(x)}" for k, x in v.items()) + "}"
    if isinstance(v, (list, tuple)):
        return "{" + ", ".join(lua_value(x) for x in v) + "}"
    raise TypeError(type(v))


class Workspace:
    """One isolated Ardour set-up (configuration, cache, home) in `root`."""

    def __init__(self, root, vst3_bundle=None, lv2_bundle=None):
        self.root = Path(root)
        self.config = self.root / "config"
        self.cache = self.root / "cache"
        self.home = self.root / "home"
        self.vst3_bundle = Path(vst3_bundle) if vst3_bundle else None
        self.lv2_bundle = Path(lv2_bundle) if lv2_bundle else None
        self.log = self.root / "ardour.log"

    def env(self):
        env = dict(os.environ)
        env.update(HOME=str(self.home), XDG_CONFIG_HOME=str(self.config),
                   XDG_CACHE_HOME=str(self.cache), XDG_DATA_HOME=str(self.root / "data"))
        # the bundle under test, and Debian's LV2 folder with LV2's own
        # vocabularies (units, port properties, ...); the user's ~/.lv2 is
        # not on the path
        folders = ([str(self.lv2_bundle.parent)] if self.lv2_bundle else []) + [SYSTEM_LV2]
        env["LV2_PATH"] = ":".join(folders)
        env.pop("DISPLAY", None)
        return env

    def prepare(self):
        if self.root.exists():
            shutil.rmtree(self.root)
        ardour_cfg = self.config / "ardour7"
        for d in (ardour_cfg / "scripts", ardour_cfg / "export", self.cache, self.home):
            d.mkdir(parents=True, exist_ok=True)
        vst3_path = str(self.vst3_bundle.parent) if self.vst3_bundle else ""
        (ardour_cfg / "config").write_text(CONFIG.format(vst3_path=vst3_path))
        shutil.copy(LUA_DIR / "host_test_player.lua", ardour_cfg / "scripts")
        for f in (LUA_DIR / "export").iterdir():
            shutil.copy(f, ardour_cfg / "export")
        if self.vst3_bundle:
            self.scan_vst3()

    def scan_vst3(self):
        env = self.env()
        env["LD_LIBRARY_PATH"] = ARDOUR_LIB
        r = subprocess.run([VST3_SCANNER, "-f", str(self.vst3_bundle)], env=env,
                           stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, timeout=120)
        with open(self.log, "a") as log:
            log.write("== ardour-vst3-scanner\n" + r.stdout)
        if r.returncode != 0 or "Found Plugin" not in r.stdout:
            raise ArdourError(f"ardour-vst3-scanner did not index {self.vst3_bundle}:\n{r.stdout}")

    def run_lua(self, plan, name, timeout=60):
        """Runs session.lua with `plan`; returns the result lines (lists of
        fields). Raises ArdourError with the log's tail when Ardour fails."""
        plan = dict(plan)
        plan_path = self.root / f"plan-{name}.lua"
        plan["result"] = str(self.root / f"result-{name}.tsv")
        plan.setdefault("export_preset", EXPORT_PRESET)
        plan_path.write_text("return " + lua_value(plan) + "\n")
        env = self.env()
        env["HOSTTEST_PLAN"] = str(plan_path)
        result = Path(plan["result"])
        if result.exists():
            result.unlink()
        started = time.monotonic()
        with open(self.log, "a") as log:
            log.write(f"== ardour7-lua session.lua ({name})\n")
            log.flush()
            proc = subprocess.Popen(["nice", "-n", "5", ARDOUR_LUA, str(LUA_DIR / "session.lua")],
                                    env=env, cwd=self.root, stdin=subprocess.DEVNULL,
                                    stdout=log, stderr=subprocess.STDOUT, start_new_session=True)
            rc, done_at = None, None
            while rc is None:
                time.sleep(0.1)
                rc = proc.poll()
                now = time.monotonic()
                if done_at is None and _last_field(result) in ("done", "fatal", "failed"):
                    done_at = now
                # Ardour 7.3 often crashes or hangs while it quits (its engine
                # thread still runs while static objects go): once the script
                # has written "done", the work is on disk and a few seconds of
                # grace are all Ardour gets
                late = done_at is not None and now - done_at > QUIT_GRACE_SECONDS
                if rc is None and (late or now - started > timeout):
                    # the whole process group that this Popen started, nothing else
                    os.killpg(proc.pid, signal.SIGKILL)
                    proc.wait()
                    rc = "killed after its work was done" if late else "timeout"
            after_work = " (after its work was done)" if done_at is not None and rc != 0 else ""
            log.write(f"== exit {rc} after {time.monotonic() - started:.1f} s{after_work}\n")
        lines = []
        if result.exists():
            lines = [l.rstrip("\n").split("\t") for l in open(result) if l.strip()]
        fatal = [l for l in lines if l[0] in ("fatal", "failed")]
        if fatal or not lines or lines[-1][0] != "done":
            tail = "".join(open(self.log).readlines()[-30:])
            why = fatal[0][1] if fatal else f"exit status {rc} before the script was done"
            raise ArdourError(f"Ardour run '{name}' failed: {why}\n--- last lines of {self.log}:\n{tail}",
                              fatal=bool(fatal) and fatal[0][0] == "fatal")
        return lines


def _last_field(path):
    try:
        with open(path) as f:
            lines = [l for l in f.read().splitlines() if l.strip()]
    except FileNotFoundError:
        return None
    return lines[-1].split("\t")[0] if lines else None


def lv2_held_values(state_ttl):
    """The values Lamentine's LV2 saved in its own state: those its ports do
    not hold (restored from a JUCE-built release's state and not moved
    since), {port symbol: value}."""
    found = re.findall(r'<https://lamentine\.gloamery\.org/plugins/lamentine#state-(\w+)>\s+'
                       r'"?(-?[0-9.eE+-]+)"?(?:\^\^\S+)?', state_ttl)
    return {symbol: float(value) for symbol, value in found}


def saved_plugin_states(session_dir, snapshot, plugin_name):
    """Every track's plug-in state in a session snapshot: {track name:
    (JUCE state blob, {parameter: value}, {control: value})}.

    VST3: the blob is the plug-in's own state, which holds every value, and
    the controls are Ardour's own (normalised). LV2: Ardour keeps the port
    values in the session; the plug-in's own state adds what the ports do not
    hold; the blob is made from their union (so the renderer can load it) and
    the controls are the port values (plain)."""
    session_file = Path(session_dir) / f"{snapshot}.ardour"
    root = ET.parse(session_file).getroot()
    states = {}
    for route in root.iter("Route"):
        for proc in route.iter("Processor"):
            if proc.get("name") != plugin_name or proc.get("type") not in ("vst3", "lv2"):
                continue
            if proc.get("type") == "vst3":
                controls = {c.get("name"): float(c.get("value")) for c in proc.findall("Controllable")
                            if c.get("value") is not None}
                chunk = proc.find("vst3/chunk")
                if chunk is None or not (chunk.text or "").strip():
                    raise ArdourError(f"{session_file}: track {route.get('name')}: no VST3 state chunk")
                blob = jucestate.blob_from_vst3_chunk(chunk.text.strip())
                _, values = jucestate.parameters_from_xml(jucestate.xml_from_blob(blob))
            else:
                lv2 = proc.find("lv2")
                ports = {p.get("symbol"): float(p.get("value")) for p in lv2.findall("Port")}
                state_ttl = Path(session_dir) / "plugins" / proc.get("id") / lv2.get("state-dir") / "state.ttl"
                held = lv2_held_values(state_ttl.read_text()) if state_ttl.exists() else {}
                by_symbol = {p.symbol: p for p in lamentine.PARAMETERS}
                controls = {by_symbol[s].name: v for s, v in ports.items() if s in by_symbol}
                values = dict(controls)
                values.update({by_symbol[s].name: v for s, v in held.items() if s in by_symbol})
                blob = jucestate.blob_from_values(values)
            states[route.get("name")] = (blob, values, controls)
    return states
