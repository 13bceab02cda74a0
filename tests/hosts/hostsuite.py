#!/usr/bin/python3
"""Host tests: Lamentine's real bundles in software nobody on this project
wrote (lilv's tools, lv2_validate, Ardour), all from Debian's packages.

Each subcommand is one CTest case (see CMakeLists.txt beside this file); it
prints what it measured and, on failure, what differed, then exits non-zero.

  hostsuite.py lv2ls        --lv2 BUNDLE
  hostsuite.py lv2info      --lv2 BUNDLE --renderer PATH
  hostsuite.py vst3-parameters --bundle BUNDLE --tool PATH
  hostsuite.py lv2-validate --lv2 BUNDLE --baseline FILE
  hostsuite.py ardour-session  --format vst3|lv2 --bundle BUNDLE --work DIR
  hostsuite.py ardour-params   --format vst3|lv2 --bundle BUNDLE --work DIR
  hostsuite.py ardour-sound    --format vst3|lv2 --work DIR
  hostsuite.py ardour-renderer --format vst3|lv2 --work DIR --renderer PATH
  hostsuite.py ardour-reopen   --format vst3|lv2 --work DIR --renderer PATH
  hostsuite.py ardour-presets  --format vst3|lv2 --bundle BUNDLE --work DIR --renderer PATH
  hostsuite.py ardour-old-session [--format vst3|lv2] --bundle BUNDLE --fixture DIR --work DIR --renderer PATH
  hostsuite.py installed    --built BUNDLE --installed BUNDLE

ardour-session runs Ardour, once to build and save a session and then once
per export, each time reopening the session, and leaves everything in DIR;
the other ardour-* cases only read DIR, so they share those runs.
"""
import argparse
import base64
import filecmp
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
from pathlib import Path

import numpy as np

# nothing is written into the source tree
sys.dont_write_bytecode = True
sys.path.insert(0, str(Path(__file__).resolve().parent))

from hostlib import ardour, cases, jucestate, lamentine, measure, signals, wavio  # noqa: E402
from hostlib.measure import first_difference  # noqa: E402

BLOCK = 1024          # Ardour's Dummy backend period, and the renderer's block to match it
RATE = signals.RATE
# Ardour's export pre-roll (export-preroll, 1 s by default) runs whole periods
PREROLL_SAMPLES = -(-RATE // BLOCK) * BLOCK


class Failed(Exception):
    pass


def report(failures, what):
    if failures:
        print(f"FAILED: {what}")
        for f in failures:
            print("  - " + f)
        e = Failed(what)
        e.reported = True
        raise e
    print(f"OK: {what}")


def run(cmd, **kw):
    return subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, **kw)


# LV2 bundle checks ---------------------------------------------------------------------

def lv2_env(bundle):
    env = dict(os.environ)
    env["LV2_PATH"] = str(Path(bundle).resolve().parent)
    return env


def cmd_lv2ls(a):
    r = run(["lv2ls"], env=lv2_env(a.lv2))
    uris = r.stdout.split()
    print(f"lv2ls with LV2_PATH={Path(a.lv2).parent}:\n{r.stdout}")
    failures = []
    if r.returncode != 0:
        failures.append(f"lv2ls exited with {r.returncode}")
    expected = sorted([lamentine.LV2_URI, lamentine.LV2_MONO_TO_STEREO_URI])
    if lamentine.LV2_URI not in uris:
        failures.append(f"expected URI {lamentine.LV2_URI}, lv2ls listed {uris or 'nothing'}")
    elif sorted(uris) != expected:
        failures.append(f"expected only {expected} in the bundle's folder, got {uris}")
    if not lamentine.LV2_URI.startswith("https://"):
        failures.append(f"the URI is not an https:// URI: {lamentine.LV2_URI}")
    report(failures, "lv2ls lists Lamentine under its https:// URI")


def check_control_port(port, p):
    """One parameter's control port against the parameter: symbol, name,
    range, default, unit and scale points. Returns failures."""
    failures = []
    where = f"port {port['index']} ({port['symbol']})"
    if port["symbol"] != p.symbol:
        failures.append(f"{where}: expected symbol {p.symbol}")
    if port["kinds"] != {"input", "control"}:
        failures.append(f"{where}: expected an input control port, got {sorted(port['kinds'])}")
    if port["name"] != p.name:
        failures.append(f"{where}: name: expected '{p.name}', got '{port['name']}'")
    for field, expected in (("minimum", p.minimum), ("maximum", p.maximum), ("default", p.default)):
        got = port[field]
        # exactly the plug-in's float: a default off by an ulp would be a change the plug-in plays
        if got is None or float(np.float32(got)) != float(np.float32(expected)):
            failures.append(f"{where}: {field}: expected {expected}, got {got}")
    if port["unit"] != p.unit:
        failures.append(f"{where}: unit: expected {p.unit}, got {port['unit']}")
    if p.integer:
        if "integer" not in port["properties"] or port["scale_points"] != {1.0: "1", 2.0: "2", 3.0: "3"}:
            failures.append(f"{where}: expected an integer port with scale points 1, 2, 3, got "
                            f"{sorted(port['properties'])} {port['scale_points']}")
    elif p.shape:
        if port["scale_points"] != lamentine.SHAPE_NAMES or "enumeration" in port["properties"]:
            failures.append(f"{where}: expected a continuous port with the scale points {lamentine.SHAPE_NAMES}, "
                            f"got {sorted(port['properties'])} {port['scale_points']}")
    elif port["scale_points"] or port["properties"]:
        failures.append(f"{where}: expected no scale points or properties, got {port['scale_points']}")
    return failures


def cmd_lv2info(a):
    from hostlib import lilvq
    env = lv2_env(a.lv2)
    failures = []
    r = run(["lv2info", lamentine.LV2_URI], env=env)
    if r.returncode != 0:
        report([f"lv2info exited with {r.returncode}:\n{r.stdout}"], "lv2info")
    # "Required Features: A\n                   B\n..." up to the next field
    m = re.search(r"Required Features:(.*?)\n\s*(?:Optional Features|Extension Data|Presets|Port 0)", r.stdout, re.S)
    required = set(m.group(1).split()) if m else set()
    print("lv2info required features:", ", ".join(sorted(required)) or "none")
    for f in sorted(required - lamentine.LV2_ALLOWED_REQUIRED_FEATURES):
        failures.append(f"required feature {f}: expected none beyond "
                        f"{', '.join(sorted(lamentine.LV2_ALLOWED_REQUIRED_FEATURES))}")
    name = re.search(r"Name:\s+(.*)", r.stdout)
    if not name or name.group(1).strip() != lamentine.NAME:
        failures.append(f"name: expected {lamentine.NAME}, got {name.group(1).strip() if name else 'none'}")
    symbols = re.findall(r"Symbol:\s+(\S+)", r.stdout)
    expected_symbols = [s for s, _ in lamentine.LV2_AUDIO_PORTS] + [p.symbol for p in lamentine.PARAMETERS] + \
        [lamentine.LV2_ENABLED_SYMBOL]
    if symbols != expected_symbols:
        failures.append(f"lv2info's port symbols: expected {expected_symbols}, got {symbols}")

    # ranges, defaults, units and scale points as lilv (what lv2info and the hosts use) reads them
    ports = lilvq.Lilv(Path(a.lv2).resolve().parent).ports(lamentine.LV2_URI)
    print(f"{'port':<4} {'symbol':<13} {'minimum':>8} {'maximum':>8} {'default':>8}  unit / scale points")
    for port in ports:
        print(f"{port['index']:<4} {port['symbol']:<13} {port['minimum'] if port['minimum'] is not None else '':>8} "
              f"{port['maximum'] if port['maximum'] is not None else '':>8} "
              f"{port['default'] if port['default'] is not None else '':>8}  "
              f"{(port['unit'] or '').replace(lamentine.UNITS, 'units:')} {port['scale_points'] or ''}")
    if len(ports) != 4 + 16 + 1:
        report(failures + [f"expected 21 ports (2+2 audio, 16 controls, enabled), got {len(ports)}"], "lv2info")
    for port, (symbol, direction) in zip(ports[:4], lamentine.LV2_AUDIO_PORTS):
        if port["symbol"] != symbol or port["kinds"] != {direction, "audio"}:
            failures.append(f"port {port['index']}: expected audio {direction} {symbol}, got "
                            f"{sorted(port['kinds'])} {port['symbol']}")
    for port, p in zip(ports[4:20], lamentine.PARAMETERS):
        failures += check_control_port(port, p)
    enabled = ports[20]
    if enabled["designation"] != "http://lv2plug.in/ns/lv2core#enabled" or "toggled" not in enabled["properties"] \
            or enabled["default"] != 1.0 or enabled["kinds"] != {"input", "control"}:
        failures.append(f"port 20: expected the lv2:enabled toggle, default 1, got {enabled}")
    failures += check_dsp_binary(Path(a.lv2))

    # the factory presets, one LV2 preset each (lv2info lists them by label)
    m = re.search(r"Presets:(.*?)\n\s*\n", r.stdout, re.S)
    presets = [l.strip() for l in m.group(1).splitlines() if l.strip()] if m else []
    expected = factory_preset_names(a.renderer)
    print(f"lv2info lists {len(presets)} presets")
    if sorted(presets) != sorted(expected):
        failures.append(f"presets: expected {sorted(expected)}, lv2info lists {sorted(presets)}")
    report(failures, "lv2info: 2+2 audio ports, sixteen control ports with their symbols, ranges, defaults, "
                     "units and scale points, the enabled port, no required feature beyond urid:map; "
                     "a plug-in binary free of JUCE; the factory presets")


# What the plug-in binary (not its window's) may need and show: the C and C++
# runtimes, and the LV2 entry point alone.
DSP_BINARY = "lamentine.so"
DSP_LIBRARIES = {"libstdc++.so.6", "libm.so.6", "libgcc_s.so.1", "libc.so.6"}


def check_dsp_binary(bundle):
    binary = bundle / DSP_BINARY
    needed = set(re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", run(["readelf", "-d", str(binary)]).stdout))
    exported = set(re.findall(r"^\S+ [TDBRVW] (\S+)$", run(["nm", "-D", "--defined-only", str(binary)]).stdout, re.M))
    juce = [l for l in run(["nm", "-C", str(binary)]).stdout.splitlines() if "juce::" in l]
    print(f"{DSP_BINARY}: needs {', '.join(sorted(needed))}; exports {', '.join(sorted(exported))}; "
          f"{len(juce)} JUCE symbols")
    failures = []
    if needed - DSP_LIBRARIES:
        failures.append(f"{DSP_BINARY} needs {sorted(needed - DSP_LIBRARIES)} beyond the C and C++ runtimes")
    if exported != {"lv2_descriptor"}:
        failures.append(f"{DSP_BINARY} exports {sorted(exported)}, expected lv2_descriptor alone")
    if juce:
        failures.append(f"{DSP_BINARY} holds JUCE code, e.g. {juce[0]}")
    return failures


# lv2apply: the sound through lilv's simplest host, against the renderer ---------------

# Each row: the lv2apply controls (symbol: value); the renderer gets the same
# values by parameter name. Values off the 0.01 grid and out of range show
# that the LV2 snaps and clamps as the renderer's parameters do.
LV2APPLY_ROWS = [
    {},
    {"mind": 100, "voice_count": 3, "voice2_shape": 1.5},
    {"dry": -7.777, "wet": 0.004, "mind": 33.333, "voice1_rate": 0.257, "voice1_depth": 61.119,
     "voice1_phase": 400, "voice_count": 2.4},
    {"dry": -18, "wet": 2.5, "mind": 62.5, "voice_count": 3, "voice1_shape": 2.999, "voice2_shape": 0.33333,
     "voice3_shape": 3, "voice2_rate": 0.99, "voice3_rate": 0.0, "voice3_depth": 100, "voice2_phase": 359.95},
]


def cmd_lv2apply(a):
    env = lv2_env(a.lv2)
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        tmp = Path(tmp)
        src = tmp / "in.wav"
        # one second of two tones and a burst, as 32-bit float: lv2apply
        # writes what it reads, so the output keeps every bit
        x = np.concatenate([signals.tones(0.6), signals.noise(0.4) * np.float32(0.3)], axis=1)
        wavio.write(src, x, RATE)
        for i, row in enumerate(LV2APPLY_ROWS):
            out, ref = tmp / f"lv2-{i}.wav", tmp / f"render-{i}.wav"
            controls = [arg for sym, v in row.items() for arg in ("-c", sym, repr(float(v)))]
            r = run(["lv2apply", "-i", str(src), "-o", str(out)] + controls + [lamentine.LV2_URI], env=env,
                    timeout=120)
            if r.returncode != 0:
                failures.append(f"row {i}: lv2apply exited with {r.returncode}:\n{r.stdout}")
                continue
            # lv2apply runs the plug-in one frame at a time: the renderer does the same
            sets = [arg for sym, v in row.items() for arg in ("--set", f"{lamentine.BY_SYMBOL[sym].name}={float(v)!r}")]
            r = run([a.renderer, "--block", "1", "--tail", "0"] + sets + [str(src), str(ref)], timeout=120)
            if r.returncode != 0:
                failures.append(f"row {i}: lamentine-render failed:\n{r.stdout}")
                continue
            _, y = wavio.read(out)
            _, want = wavio.read(ref)
            settings = ", ".join(f"{k} {v}" for k, v in row.items()) or "defaults"
            diff = first_difference(y, want, 0.0) if y.shape == want.shape else None
            if y.shape != want.shape:
                failures.append(f"row {i} ({settings}): lv2apply wrote {y.shape}, the renderer {want.shape}")
            elif diff:
                failures.append(f"row {i} ({settings}): lv2apply != renderer at sample {diff['sample']} channel "
                                f"{diff['channel']}: renderer {diff['expected']!r}, LV2 {diff['got']!r} "
                                f"({diff['count']} values differ, by up to {diff['max_difference']:.3g})")
            else:
                print(f"row {i}: {settings}: equal bit for bit ({y.shape[1]} frames, peak "
                      f"{float(np.abs(y).max()):.3f})")
    report(failures, "lv2apply's output equals lamentine-render's with the same settings, bit for bit "
                     "(both one frame per block)")


def cmd_lv2apply_mono(a):
    """The mono-in, stereo-out plug-in in lilv's lv2apply on a mono file: a
    stereo file equal to the renderer's --channels 2, whose sides part once
    the reverb sounds."""
    env = lv2_env(a.lv2)
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        tmp = Path(tmp)
        src = tmp / "mono.wav"
        x = np.concatenate([signals.tones(0.6)[:1], signals.noise(0.4)[:1] * np.float32(0.3)], axis=1)
        wavio.write(src, x, RATE)
        for i, row in enumerate([{}, {"mind": 100, "voice_count": 3}]):
            out, ref = tmp / f"lv2-{i}.wav", tmp / f"render-{i}.wav"
            controls = [arg for sym, v in row.items() for arg in ("-c", sym, repr(float(v)))]
            r = run(["lv2apply", "-i", str(src), "-o", str(out)] + controls + [lamentine.LV2_MONO_TO_STEREO_URI],
                    env=env, timeout=120)
            if r.returncode != 0:
                failures.append(f"row {i}: lv2apply exited with {r.returncode}:\n{r.stdout}")
                continue
            sets = [arg for sym, v in row.items() for arg in ("--set", f"{lamentine.BY_SYMBOL[sym].name}={float(v)!r}")]
            r = run([a.renderer, "--block", "1", "--tail", "0", "--channels", "2"] + sets + [str(src), str(ref)],
                    timeout=120)
            if r.returncode != 0:
                failures.append(f"row {i}: lamentine-render failed:\n{r.stdout}")
                continue
            _, y = wavio.read(out)
            _, want = wavio.read(ref)
            if y.shape != want.shape or y.shape[0] != 2:
                failures.append(f"row {i}: lv2apply wrote {y.shape}, the renderer {want.shape} (2 channels expected)")
                continue
            diff = first_difference(y, want, 0.0)
            if diff:
                failures.append(f"row {i}: lv2apply != renderer at sample {diff['sample']} channel {diff['channel']}")
            sides_apart = float(np.abs(y[0] - y[1]).max())
            if row.get("mind") and sides_apart < 1e-3:
                failures.append(f"row {i}: with the reverb on, the two sides should differ (by {sides_apart})")
            print(f"row {i}: {row or 'defaults'}: 1 channel in, 2 out, equal to the renderer bit for bit; "
                  f"sides differ by up to {sides_apart:.3g}")
    report(failures, "the mono-in, stereo-out LV2 in lv2apply equals lamentine-render --channels 2, bit for bit")


def cmd_lv2bench(a):
    r = run(["lv2bench", "-b", "512", "-n", "48000", lamentine.LV2_URI], env=lv2_env(a.lv2), timeout=120)
    print(r.stdout.strip())
    failures = []
    if r.returncode != 0 or "skipping" in r.stdout.lower():
        failures.append(f"lv2bench exited with {r.returncode} or skipped the plug-in:\n{r.stdout}")
    elif not re.search(rf"^\s*[0-9.]+\s+{re.escape(lamentine.LV2_URI)}\s*$", r.stdout, re.M):
        failures.append(f"no timing line for {lamentine.LV2_URI} in lv2bench's output")
    report(failures, "lv2bench runs the LV2 (one second at 48 kHz in blocks of 512, every port at its default)")


def parse_validate(text, bundle):
    """lv2_validate's errors as normalised tuples: blank node labels differ
    from run to run and the bundle's file: URI from machine to machine."""
    bundle_uri = "file://" + str(Path(bundle).resolve()) + "/"
    errors, current = [], None
    for line in text.splitlines():
        if line.startswith("error: "):
            current = [line[len("error: "):].strip()]
            errors.append(current)
        elif not line.strip():
            continue   # sord_validate sometimes leaves a blank line after the message
        elif not line.startswith((" ", "\t")):
            current = None
        elif current is not None and line.strip():
            term = line.strip().replace(bundle_uri, "BUNDLE/")
            current.append("_:blank" if re.fullmatch(r"b\d+", term) else term)
    return [" | ".join(e) for e in errors]


def read_baseline(path):
    entries, comment = [], []
    for line in Path(path).read_text().splitlines():
        if line.startswith("#"):
            comment.append(line)
        elif line.strip():
            if not comment:
                raise Failed(f"{path}: baseline entry without a comment saying why: {line}")
            entries.append(line.strip())
            comment = []
    return entries


def cmd_lv2_validate(a):
    bundle = Path(a.lv2).resolve()
    ttls = sorted(str(p) for p in bundle.glob("*.ttl"))
    r = run(["lv2_validate"] + ttls)
    if "sord_validate: not found" in r.stdout or "not found" in r.stdout.splitlines()[0:1]:
        report([f"lv2_validate could not run:\n{r.stdout}"], "lv2_validate")
    m = re.search(r"Found (\d+) errors? among", r.stdout)
    errors = parse_validate(r.stdout, bundle)
    if m is None:
        report([f"no summary line in lv2_validate's output:\n{r.stdout[-2000:]}"], "lv2_validate")
    if int(m.group(1)) != len(errors):
        report([f"lv2_validate says {m.group(1)} errors but {len(errors)} were parsed:\n{r.stdout[-3000:]}"],
               "lv2_validate")
    baseline = read_baseline(a.baseline)
    print(f"lv2_validate on {', '.join(Path(t).name for t in ttls)}: {len(errors)} errors, "
          f"{len(baseline)} in the baseline")
    remaining = list(baseline)
    failures = []
    for e in errors:
        if e in remaining:
            remaining.remove(e)
        else:
            failures.append(f"new error (not in {Path(a.baseline).name}): {e}")
    for e in remaining:
        print(f"note: baseline entry no longer reported (it can go): {e}")
    report(failures, "lv2_validate reports no error beyond the baseline")


# jalv: a JACK host, console and GTK ----------------------------------------------------

def cmd_jalv(a):
    from hostlib import jack
    work = Path(a.work)
    if work.exists():
        shutil.rmtree(work)
    work.mkdir(parents=True)
    failures = []
    with jack.DummyJack(work / "jackd.log") as server:
        env = server.env(lv2_env(a.lv2))
        env["HOME"] = str(work)
        proc = subprocess.Popen(["jalv", "-n", "lamentine-test", lamentine.LV2_URI], env=env, text=True,
                                stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                start_new_session=True)
        # jalv takes commands on its standard input, one a line, and leaves at its end
        for command in ("set mind 50", "set voice_count 3", "controls"):
            time.sleep(0.5)
            proc.stdin.write(command + "\n")
            proc.stdin.flush()
        time.sleep(0.5)
        try:
            out, _ = proc.communicate(timeout=30)
        except subprocess.TimeoutExpired:
            os.killpg(proc.pid, signal.SIGKILL)
            out, _ = proc.communicate()
            failures.append("jalv did not leave when its input ended")
    print(out)
    (work / "jalv.log").write_text(out)
    # the last value printed for each control: the closing "controls" listing
    after = dict(re.findall(r"^(?:> )*(\w+) = (-?[0-9.]+)$", out, re.M))
    if proc.returncode != 0:
        failures.append(f"jalv exited with {proc.returncode}")
    for line in out.splitlines():
        if re.search(r"error|warning|no control|unknown|fail", line, re.I):
            failures.append(f"jalv printed: {line}")
    expected = {p.symbol: p.default for p in lamentine.PARAMETERS}
    expected.update(mind=50.0, voice_count=3.0)
    for symbol, value in expected.items():
        got = after.get(symbol)
        if got is None or abs(float(got) - value) > 1e-5:
            failures.append(f"after 'set mind 50' and 'set voice_count 3', jalv's controls list {symbol} = {got}, "
                            f"expected {value}")
    report(failures, "jalv (console, dummy JACK server) loads the LV2, lists its sixteen controls and sets them "
                     "by symbol without an error")


EDITOR_SIZE = (729, 751)
MIND_KNOB_CENTRE = (306, 102)      # resources/layout.json: "Mind Knob" at 270, 66, 72 x 72
EMPTY_SPOT = (40, 600)             # background, away from every widget


def jalv_gtk_save(top, folder):
    """jalv.gtk3's File > Save: its state, with every control port's value."""
    from hostlib import xwindow
    x, y, _, _ = xwindow.geometry(top)
    xwindow.click(x + 18, y + 12)       # "File"
    time.sleep(0.8)
    xwindow.click(x + 45, y + 36)       # "Save"
    dialog = xwindow.find_window("^Save State$", timeout=15)
    if dialog is None:
        xwindow.screenshot(Path(folder).parent / "no-save-dialog.png")
        raise Failed(f"jalv's Save State dialog did not open (see {Path(folder).parent / 'no-save-dialog.png'})")
    xwindow.run("xdotool", "windowfocus", "--sync", dialog)
    time.sleep(0.8)
    # a "/" first opens the dialog's location field, which takes the rest
    xwindow.type_text(str(folder))
    time.sleep(0.8)
    xwindow.screenshot(Path(folder).parent / f"{Path(folder).name}-dialog.png")
    xwindow.keys("Return")
    state = Path(folder) / "state.ttl"
    deadline = time.monotonic() + 15
    while not state.exists() and time.monotonic() < deadline:
        time.sleep(0.3)
    if not state.exists():
        raise Failed(f"jalv saved no state into {folder}")
    time.sleep(0.5)
    values = re.findall(r'lv2:symbol "(\w+)" ;\s*pset:value (-?[0-9.eE+-]+)', state.read_text())
    return {k: float(v) for k, v in values}


def cmd_jalv_ui(a):
    """Lamentine's window in jalv.gtk3 under Xvfb (the test runs inside
    xvfb-run): host values reach the knobs, a knob drag and the menu's reset
    reach the host's ports."""
    from hostlib import jack, xwindow
    work = Path(a.work)
    if work.exists():
        shutil.rmtree(work)
    (work / "home").mkdir(parents=True)
    failures = []
    with jack.DummyJack(work / "jackd.log") as server:
        env = server.env(lv2_env(a.lv2))
        # GTK's settings in memory: no D-Bus session to keep them in
        env.update(HOME=str(work / "home"), GSETTINGS_BACKEND="memory")
        log = open(work / "jalv.log", "w")
        # the host starts the plug-in at Mind 80 and two voices; the window must show them
        proc = subprocess.Popen(["jalv.gtk3", "-c", "mind=80", "-c", "voice_count=2", lamentine.LV2_URI],
                                env=env, stdout=log, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL,
                                start_new_session=True)
        try:
            top = xwindow.find_window("^Lamentine$", timeout=30)
            editor = top and xwindow.child_of_size(top, *EDITOR_SIZE)
            if editor is None:
                raise Failed(f"no {EDITOR_SIZE[0]} x {EDITOR_SIZE[1]} window of Lamentine's in jalv.gtk3 "
                             f"(top-level window: {top}); see {work / 'jalv.log'}")
            time.sleep(1.5)
            ex, ey, _, _ = xwindow.geometry(editor)
            xwindow.screenshot(work / "opened.png")

            # Mind dragged down from where the host set it
            xwindow.drag(ex + MIND_KNOB_CENTRE[0], ey + MIND_KNOB_CENTRE[1], 0, 60)
            time.sleep(1.0)
            xwindow.screenshot(work / "dragged.png")
            dragged = jalv_gtk_save(top, work / "after-drag")
            mind = dragged.get("mind")
            print(f"after dragging Mind down: jalv saved mind = {mind}, voice_count = {dragged.get('voice_count')}")
            if mind is None or not 0.0 < mind < 80.0:
                failures.append(f"after a downward drag of the Mind knob from the host's 80, jalv's port holds "
                                f"{mind}: expected a value between 0 and 80")
            if dragged.get("voice_count") != 2.0:
                failures.append(f"voice_count: the host's 2 should be untouched, jalv holds {dragged.get('voice_count')}")

            # the menu's "Reset All to Default", its first item, served by the window
            xwindow.click(ex + EMPTY_SPOT[0], ey + EMPTY_SPOT[1], button=3)
            time.sleep(1.0)
            xwindow.screenshot(work / "menu.png")
            xwindow.keys("Down")
            xwindow.keys("Return")
            time.sleep(1.5)
            reset = jalv_gtk_save(top, work / "after-reset")
            for p in lamentine.PARAMETERS:
                got = reset.get(p.symbol)
                if got is None or not lamentine.same_value(got, p.default, p):
                    failures.append(f"after the menu's reset, jalv's port {p.symbol} holds {got}, "
                                    f"expected its default {p.default}")
            print(f"after the menu's reset: {sum(1 for p in lamentine.PARAMETERS if reset.get(p.symbol) is not None and lamentine.same_value(reset[p.symbol], p.default, p))} "
                  f"of 16 ports at their defaults")
        finally:
            os.killpg(proc.pid, signal.SIGTERM)
            try:
                proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                os.killpg(proc.pid, signal.SIGKILL)
                proc.wait()
            log.close()
    errors = [l for l in (work / "jalv.log").read_text().splitlines() if re.search(r"error|assert", l, re.I)]
    failures += [f"jalv.gtk3 printed: {l}" for l in errors]
    print(f"screenshots: {work / 'opened.png'}, {work / 'dragged.png'}, {work / 'menu.png'}")
    report(failures, "Lamentine's window in jalv.gtk3 shows the host's values, and a knob drag and the menu's "
                     "reset reach the host's ports")


# Ardour ------------------------------------------------------------------------------------

def plugin_id(fmt):
    return lamentine.NAME if fmt == "vst3" else lamentine.LV2_URI


def settings_for_lua(settings):
    return [{"name": n, "plain": float(v), "normalised": lamentine.BY_NAME[n].normalise(float(v))}
            for n, v in settings.items()]


ALL_ROWS = cases.CREATE_ROWS + cases.REOPEN_ROWS


def row_export_plan(row, work):
    """The export of one row: its signal (written for Ardour's player and for
    the renderer), its track and where the WAV goes."""
    x, meta = row.make_signal()
    inputs = work / "inputs"
    inputs.mkdir(exist_ok=True)
    raw = inputs / f"{row.name}.raw"
    wavio.write_raw(raw, x)
    wavio.write(inputs / f"{row.name}.wav", x, RATE)
    (inputs / f"{row.name}.json").write_text(json.dumps(meta))
    return {"name": row.name, "track": row.name, "plugin": row.plays_plugin, "input": str(raw),
            "input_frames": x.shape[1], "frames": x.shape[1], "folder": str(work / "exports" / row.name)}


def run_with_retry(ws, plan, name, attempts=3):
    """Ardour 7.3's headless tool now and then crashes for reasons of its own
    (see ardour/session.lua); another go tells that from a real failure."""
    for attempt in range(1, attempts + 1):
        try:
            return ws.run_lua(plan, name)
        except ardour.ArdourError as e:
            if attempt == attempts or e.fatal:
                raise
            print(f"note: Ardour run '{name}' failed (attempt {attempt} of {attempts}), trying again:\n"
                  + "\n".join(str(e).splitlines()[:3]))
            # start that step afresh: a half-made session or export is left behind
            for leftover in ([Path(plan["session_dir"])] if plan["mode"] in ("create", "presets") else []) + \
                    ([Path(plan["export"]["folder"])] if "export" in plan else []):
                if leftover.exists():
                    shutil.rmtree(leftover)


def one_bundle_workspace(work, fmt, bundle):
    """An Ardour workspace that sees Lamentine in one format only, ready to run."""
    bundle = Path(bundle).resolve()
    ws = ardour.Workspace(work, vst3_bundle=bundle if fmt == "vst3" else None,
                          lv2_bundle=bundle if fmt == "lv2" else None)
    ws.prepare()
    return ws


def cmd_ardour_session(a):
    fmt = a.format
    work = Path(a.work)
    bundle = Path(a.bundle).resolve()
    ws = one_bundle_workspace(work, fmt, bundle)
    (work / "exports").mkdir()
    common = {"format": fmt, "plugin_id": plugin_id(fmt), "plugin_name": lamentine.NAME,
              "block": BLOCK, "rate": RATE, "session_dir": str(work / "session"), "session_name": "hosts"}
    t0 = time.monotonic()
    tracks = [{"name": r.name, "plugin": r.plays_plugin,
               "params": settings_for_lua(r.settings) if r.plays_plugin else []} for r in ALL_ROWS]
    create = dict(common, mode="create", tracks=tracks)
    lines = {"create": run_with_retry(ws, create, "create")}
    for row in ALL_ROWS:
        plan = dict(common, mode="export", export=row_export_plan(row, work))
        if row in cases.REOPEN_ROWS:
            plan["snapshot"] = "reopened"
        lines[row.name] = run_with_retry(ws, plan, f"export-{row.name}")
    seconds = round(time.monotonic() - t0, 1)
    summary = {"format": fmt, "bundle": str(bundle), "block": BLOCK, "rate": RATE,
               "session_dir": str(work / "session"), "lines": lines, "seconds": seconds}
    (work / "session.json").write_text(json.dumps(summary, indent=1))

    for l in lines["create"]:
        if l[0] in ("engine", "plugin", "saved"):
            print("create:", *l)
    for row in ALL_ROWS:
        for l in lines[row.name]:
            if l[0] in ("export", "saved"):
                print(f"{row.name}:", *l)
    print(f"Ardour ran {len(ALL_ROWS) + 1} times in {seconds} s")
    failures = []
    for name, ls in lines.items():
        engine = next((l for l in ls if l[0] == "engine"), None)
        if engine is None or engine[1] != "Dummy" or int(float(engine[2])) != RATE or int(float(engine[3])) != BLOCK:
            failures.append(f"{name}: engine: expected Dummy at {RATE} Hz in blocks of {BLOCK}, got {engine}")
    report(failures, f"Ardour built a session with the {fmt.upper()}, saved it, and reopened it for each export")


def load_summary(a):
    path = Path(a.work) / "session.json"
    if not path.exists():
        raise Failed(f"{path} is missing: the hosts.ardour.{a.format}.session case did not run or failed")
    return json.loads(path.read_text())


def exported(summary, name):
    folder = Path(summary["session_dir"]).parent / "exports" / name
    wavs = sorted(folder.glob("*.wav"))
    if len(wavs) != 1:
        raise Failed(f"expected one exported WAV in {folder}, found {[w.name for w in wavs]}")
    rate, y = wavio.read(wavs[0])
    if rate != RATE:
        raise Failed(f"{wavs[0]}: exported at {rate} Hz, expected {RATE}")
    return y


def row_input(summary, name):
    inputs = Path(summary["session_dir"]).parent / "inputs"
    _, x = wavio.read(inputs / f"{name}.wav")
    return x, json.loads((inputs / f"{name}.json").read_text())


def export_line(lines):
    for l in lines:
        if l[0] == "export":
            return {"name": l[1], "folder": l[2], "frames": int(l[3]), "idle": int(l[4])}
    return None


def compare_state(state, expected, what):
    failures = []
    for name, want in expected.items():
        p = lamentine.BY_NAME[name]
        got = state.get(name)
        if got is None:
            failures.append(f"parameter '{name}': {what} no value (its state holds {sorted(state)})")
        elif not lamentine.same_value(got, want, p):
            failures.append(f"parameter '{name}': {what} {got}, expected {want}")
    return failures


def check_listing(fmt, params):
    """Ardour's list of the plug-in's parameters against the expected names,
    order, ranges and defaults."""
    failures = []
    names = [l[3] for l in params]
    print(f"{'#':>2} {'parameter':<15} {'lower':>9} {'upper':>9} {'default':>10}")
    for l in params:
        print(f"{l[2]:>2} {l[3]:<15} {float(l[4]):>9.4g} {float(l[5]):>9.4g} {float(l[6]):>10.6g}")
    listed = names
    if names[16:] == [{"vst3": "Bypass", "lv2": "Enabled"}[fmt]]:
        # the host's bypass after the plug-in's own: JUCE's VST3 wrapper adds
        # one, the LV2 has its lv2:enabled port
        listed = names[:16]
    for i in range(max(len(listed), 16)):
        want = lamentine.NAMES[i] if i < 16 else "(none)"
        got = listed[i] if i < len(listed) else "(none)"
        if want != got:
            failures.append(f"parameter {i}: expected '{want}', got '{got}'")
    for l in params[:16]:
        p = lamentine.BY_NAME.get(l[3])
        if p is None:
            continue
        lower, upper, default = float(l[4]), float(l[5]), float(l[6])
        if fmt == "vst3":
            # VST3 parameters reach the host normalised to 0..1
            want = p.normalise(p.default)
            if abs(lower) > 1e-9 or abs(upper - 1) > 1e-9 or abs(default - want) > 1e-6:
                failures.append(f"parameter '{p.name}': expected range 0..1 and normalised default "
                                f"{want:.6f}, got {lower}..{upper}, default {default:.6f}")
        else:
            for field, want, got in (("lower", p.minimum, lower), ("upper", p.maximum, upper),
                                     ("default", p.default, default)):
                if not lamentine.same_value(got, want, p):
                    failures.append(f"parameter '{p.name}' {field}: expected {want}, got {got}")
    return failures


def cmd_ardour_params(a):
    s = load_summary(a)
    lines = s["lines"]["create"]
    failures = []
    plugin = next(l for l in lines if l[0] == "plugin")
    print("Ardour loaded:", *plugin[1:])
    if plugin[1] != lamentine.NAME:
        failures.append(f"plug-in name: expected {lamentine.NAME}, got {plugin[1]}")
    bundle = str(Path(a.bundle).resolve())
    if a.format == "vst3" and not plugin[3].startswith(bundle + "/"):
        failures.append(f"VST3 module: expected one inside {bundle}, Ardour loaded {plugin[3]}")
    if a.format == "lv2" and plugin[2] != lamentine.LV2_URI:
        failures.append(f"LV2 URI: expected {lamentine.LV2_URI}, got {plugin[2]}")
    failures += check_listing(a.format, [l for l in lines if l[0] == "param"])

    # every value set through Ardour, as each track's plug-in then saved it
    states = ardour.saved_plugin_states(s["session_dir"], "hosts", lamentine.NAME)
    checked = 0
    for row in ALL_ROWS:
        if not row.plays_plugin:
            continue
        if row.name not in states:
            failures.append(f"track {row.name}: no {lamentine.NAME} in the saved session")
            continue
        failures += [f"track {row.name}: {f}" for f in
                     compare_state(states[row.name][1], row.settings, "after Ardour set it, the plug-in saved")]
        checked += 1
    print(f"the saved states of {checked} instances hold the values Ardour set (16 each)")
    report(failures, f"Ardour lists the sixteen parameters of the {a.format.upper()} in order, "
                     "and the values set through it reach the plug-in")


def cmd_ardour_sound(a):
    s = load_summary(a)
    outputs, results = {}, []
    for row in cases.CREATE_ROWS:
        y = exported(s, row.name)
        x, meta = row_input(s, row.name)
        outputs[row.name] = y
        res = cases.Result(row)
        if y.shape != x.shape:
            res.fail(f"exported {y.shape[1]} frames x {y.shape[0]} channels, expected {x.shape[1]} x {x.shape[0]}")
        else:
            row.check(res, y, x, meta)
        results.append(res)
    cases.check_voice_groups(results, outputs)
    failures = []
    print(f"{'export':<20} settings -> measurement")
    defaults = lamentine.defaults()
    for res in results:
        changed = {k: v for k, v in (res.row.settings or {}).items() if v != defaults[k]}
        settings = ", ".join(f"{k} {v:g}" for k, v in changed.items()) or \
            ("defaults" if res.row.settings else "no plug-in")
        print(f"{res.row.name:<20} {settings}")
        for m in res.measured:
            print(f"{'':<20}   -> {m}")
        failures += [f"{res.row.name}: {f}" for f in res.failures]
    report(failures, f"what Ardour exports through the {a.format.upper()} is what the sound must do")


def render_reference(renderer, x, state, idle, block, folder, name):
    """The renderer's output for `idle` samples of silence followed by x,
    from the saved plug-in state `state` (a file), cut to the part that lines
    up with x."""
    folder.mkdir(parents=True, exist_ok=True)
    src, dst = folder / f"{name}-{idle}-in.wav", folder / f"{name}-{idle}-out.wav"
    wavio.write(src, signals.silence_before(x, idle), RATE)
    cmd = [renderer, "--state", str(state), "--block", str(block), "--tail", "0", str(src), str(dst)]
    r = run(cmd, timeout=300)
    if r.returncode != 0:
        raise Failed(f"{' '.join(cmd)} failed:\n{r.stdout}")
    _, y = wavio.read(dst)
    return y[:, idle:idle + x.shape[1]]


# Both formats are prepared again (VST3 setActive, LV2 activate) after the
# session's state is restored and before they process anything, so the
# silence Ardour ran them on is all the history they have.
def compare_with_renderer(s, row, renderer, work):
    """Ardour's export against the renderer's output for the same input,
    state and history. Ardour does not prepare the plug-in again before an
    export (it does when an export stops, for the VST3 only): it was prepared
    when the session was loaded and has run on silence since, in real time
    and then through the export's one-second pre-roll; the player counted
    those samples. The renderer gets the same plug-in state, as the plug-in
    saved it in the session, and that much silence in front of the input.
    Returns failures."""
    info = export_line(s["lines"][row.name])
    if info is None:
        return [f"{row.name}: Ardour reported no export"]
    y = exported(s, row.name)
    x, _ = row_input(s, row.name)
    block = s["block"]
    states = ardour.saved_plugin_states(s["session_dir"], s.get("snapshot", "hosts"), lamentine.NAME)
    if row.name not in states:
        return [f"{row.name}: no saved {lamentine.NAME} state in the session"]
    folder = work / "renderer"
    folder.mkdir(parents=True, exist_ok=True)
    state = folder / f"{row.name}.state"
    state.write_bytes(states[row.name][0])
    idle = info["idle"]
    ref = render_reference(renderer, x, state, idle, block, folder, row.name)
    diff = first_difference(y, ref, cases.RENDERER_ABSOLUTE)
    if diff is None:
        print(f"{row.name:<20} equals the renderer's output (largest difference "
              f"{float(abs(y.astype(float) - ref).max()):.2g}) after {idle} silent samples since the prepare")
        return []
    msg = (f"{row.name}: export != renderer (after {idle} silent samples): sample {diff['sample']} "
           f"channel {diff['channel']}: renderer {diff['expected']!r}, Ardour {diff['got']!r} "
           f"({diff['count']} sample values differ by more than {cases.RENDERER_ABSOLUTE}, "
           f"by up to {diff['max_difference']:.3g})")
    # tell a miscount of the harness, or a prepare just before the export
    # (then only the pre-roll's silence would precede it), from a real difference
    candidates = [idle + d * block for d in (-3, -2, -1, 1, 2, 3) if idle + d * block >= 0]
    candidates += [PREROLL_SAMPLES, PREROLL_SAMPLES + block]
    for other in candidates:
        alt = render_reference(renderer, x, state, other, block, folder, row.name)
        if first_difference(y, alt, cases.RENDERER_ABSOLUTE) is None:
            msg += f"; it matches after {other} silent samples instead"
            if other in (PREROLL_SAMPLES, PREROLL_SAMPLES + block):
                msg += " (the export's pre-roll alone: Ardour prepared the plug-in just before the export)"
            break
    return [msg]


def cmd_ardour_renderer(a):
    s = load_summary(a)
    work = Path(a.work)
    failures = []
    for row in cases.CREATE_ROWS:
        if row.plays_plugin:
            failures += compare_with_renderer(s, row, a.renderer, work)
    report(failures, f"every export through the {a.format.upper()} equals lamentine-render's output "
                     f"sample by sample (within {cases.RENDERER_ABSOLUTE})")


def cmd_ardour_reopen(a):
    s = load_summary(a)
    work = Path(a.work)
    failures = []
    states = ardour.saved_plugin_states(s["session_dir"], "reopened", lamentine.NAME)
    for row in cases.REOPEN_ROWS:
        lines = s["lines"][row.name]
        _, values, controls = states.get(row.name, (None, {}, {}))
        failures += [f"track {row.name}: {f}" for f in
                     compare_state(values, row.settings, "after reopening, the plug-in saved")]
        params = {l[3]: float(l[7]) for l in lines if l[0] == "param"}
        print(f"{'parameter':<15} {'expected':>9} {'plug-in':>9}  Ardour's control after reopening")
        for name, want in row.settings.items():
            p = lamentine.BY_NAME[name]
            # Ardour's own controls hold what it restored: VST3 normalised, LV2 plain port values
            expected = p.normalise(want) if a.format == "vst3" else want
            got = params.get(name)
            shown = f"{got:.6f}" if got is not None else "missing"
            if got is None or abs(got - expected) > 1e-5 * max(1.0, abs(expected)):
                failures.append(f"track {row.name}: parameter '{name}': Ardour's control after reopening "
                                f"is {shown}, expected {expected:.6f}")
            print(f"{name:<15} {want:>9g} {values.get(name, float('nan')):>9g}  {shown}")
        failures += compare_with_renderer(s, row, a.renderer, work)
    # the other instances came back too
    for row in cases.CREATE_ROWS:
        if row.plays_plugin and row.name in states:
            failures += [f"track {row.name}: {f}" for f in
                         compare_state(states[row.name][1], row.settings, "after reopening, the plug-in saved")]
    report(failures, f"the {a.format.upper()}'s non-default values come back when the session is reopened "
                     "(in its saved state, in Ardour's controls and in what it plays)")


# Audacity: Debian's 3.2.4, scripted through mod-script-pipe --------------------------------

AUDACITY_SETTINGS = {"Dry": -7.777, "Mind": 33.333, "Voice Count": 3, "Voice 1 Rate": 0.257, "Voice 2 Shape": 1.5,
                     "Voice 3 Depth": 61.119}


def audacity_apply(work, lv2, src, dst, run_name):
    """One Audacity run: import src, apply Lamentine to all of it with its
    current settings, export dst as 32-bit float WAV."""
    from hostlib import audacity
    with audacity.Audacity(work, str(Path(lv2).resolve().parent)) as aud:
        aud.command(f'Import2: Filename="{src}"')
        aud.command("SelectAll:")
        aud.command("Lamentine:")
        aud.command(f'Export2: Filename="{dst}" NumChannels=2')
    print(f"{run_name}: Audacity applied Lamentine and exported {dst.name}")


def audacity_effect_section(text, name):
    """The key=value lines of the Lamentine section `name` of an Audacity
    settings file (its sections are named after the plug-in ID, in base64)."""
    ident = base64.b64encode(b"Effect_LV2_Gloamery_Lamentine").decode().replace("=", "\\=")
    m = re.search(r"^\[pluginsettings/base64\\:" + re.escape(ident) + "/private/" + name + r"\]\n((?:[^\[].*\n)*)",
                  text, re.M)
    return m.group(1) if m else ""


def cmd_audacity(a):
    work = Path(a.work)
    if work.exists():
        shutil.rmtree(work)
    work.mkdir(parents=True)
    src = work / "in.wav"
    wavio.write(src, np.concatenate([signals.tones(0.6), signals.noise(0.4) * np.float32(0.3)], axis=1), RATE)
    failures = []

    # 1. A first start finds the plug-in; Audacity records its controls and
    #    applies it at its defaults.
    audacity_apply(work, a.lv2, src, work / "defaults.wav", "first run")
    config = work / "home" / ".config" / "audacity"
    registry = (config / "pluginregistry.cfg").read_text()
    entry = re.search(r"Path=" + re.escape(lamentine.LV2_URI) + r"\n((?:[^\[].*\n)*)", registry)
    flags = dict(re.findall(r"^(\w+)=(.*)$", entry.group(1), re.M)) if entry else {}
    print(f"plug-in registry: Lamentine Valid={flags.get('Valid')} Enabled={flags.get('Enabled')} "
          f"EffectType={flags.get('EffectType')}")
    if flags.get("Valid") != "1" or flags.get("Enabled") != "1":
        failures.append(f"Audacity's plug-in registry does not list Lamentine as valid and enabled: {flags}")
    settings_file = config / "pluginsettings.cfg"
    defaults = dict(re.findall(r'(\w+)="([^"]*)"', audacity_effect_section(settings_file.read_text(), "FactoryDefaults")))
    print(f"Audacity's controls for Lamentine: {', '.join(f'{k} {v}' for k, v in defaults.items())}")
    for p in lamentine.PARAMETERS:
        got = defaults.get(p.name.replace(" ", "_"))
        if got is None or not lamentine.same_value(float(got), p.default, p):
            failures.append(f"Audacity's control '{p.name}': expected default {p.default}, got {got}")
    if set(defaults) - {p.name.replace(" ", "_") for p in lamentine.PARAMETERS} != {"Enabled"}:
        failures.append(f"Audacity lists controls beyond the sixteen and Enabled: {sorted(defaults)}")

    # 2. The chosen settings, as Audacity keeps an effect's last settings
    #    (Audacity 3.2.4 ignores LV2 settings given with a scripted command).
    chosen = dict(lamentine.defaults(), **AUDACITY_SETTINGS)
    line = "Parameters=" + " ".join(
        [f'{k}="{v}"' for k, v in sorted({**{n.replace(" ", "_"): repr(float(v)) for n, v in chosen.items()},
                                          "Enabled": "1"}.items())])
    text = settings_file.read_text()
    current = audacity_effect_section(text, "CurrentSettings")
    settings_file.write_text(text.replace(current, re.sub(r"^Parameters=.*$", line, current, flags=re.M)))
    audacity_apply(work, a.lv2, src, work / "chosen.wav", "second run")

    for name, settings in (("defaults", {}), ("chosen", AUDACITY_SETTINGS)):
        ref = work / f"render-{name}.wav"
        sets = [arg for n, v in settings.items() for arg in ("--set", f"{n}={float(v)!r}")]
        r = run([a.renderer, "--tail", "0"] + sets + [str(src), str(ref)], timeout=120)
        if r.returncode != 0:
            failures.append(f"lamentine-render failed:\n{r.stdout}")
            continue
        _, y = wavio.read(work / f"{name}.wav")
        _, want = wavio.read(ref)
        diff = first_difference(y, want, 0.0) if y.shape == want.shape else {"sample": "-", "channel": "-",
                                                                            "expected": want.shape, "got": y.shape,
                                                                            "count": "all", "max_difference": 0}
        if diff:
            failures.append(f"{name}: Audacity's export != renderer at sample {diff['sample']} channel "
                            f"{diff['channel']}: renderer {diff['expected']!r}, Audacity {diff['got']!r}")
        else:
            print(f"{name}: Audacity's export equals the renderer's output bit for bit "
                  f"({', '.join(f'{k} {v}' for k, v in settings.items()) or 'defaults'})")
    report(failures, "Audacity lists Lamentine as a valid effect with its sixteen controls, and its exports "
                     "equal the renderer's output")


# A session saved with the JUCE-built LV2 ----------------------------------------------------

def cmd_vst3_parameters(a):
    r = run([a.tool, a.bundle])
    if r.returncode != 0:
        report([f"vst3-parameters exited with {r.returncode}:\n{r.stdout}"], "vst3-parameters")
    lines = r.stdout.splitlines()
    print(lines[0] if lines else "(nothing printed)")
    titles = [l.split("\t")[2] for l in lines[1:] if l.count("\t") == 2]
    expected = lamentine.NAMES + ["Bypass", "Program"]
    failures = []
    if titles != expected:
        extra = [t for t in titles if t not in expected]
        failures.append(f"expected the parameters {expected}, got {len(titles)}: "
                        f"{titles[:20]}{' ...' if len(titles) > 20 else ''}"
                        + (f" ({len(extra)} unexpected, such as {extra[:3]})" if extra else ""))
    report(failures, "the VST3 exports the sixteen parameters, the bypass and the program, and no "
                     "MIDI-controller parameters")


# Presets loaded by label in Ardour: one with the longest tail and three
# voices, one with a single square-wave voice.
PRESETS_LOADED = ["Haunted Hall", "Dial-Up Warble"]
# changed after the last preset, then saved
PRESET_TWEAK = {"Mind": 33.0, "Voice 1 Depth": 61.0}


def factory_preset_names(renderer):
    """The factory presets in program order, as lamentine-render lists them."""
    out = run([renderer, "--list-presets"]).stdout
    names = []
    for line in out.splitlines():
        if line.startswith("User presets"):
            break
        if line.startswith("  "):
            names.append(line.strip().split(" - ", 1)[0])
    return names


def preset_values(renderer, name, folder):
    """{parameter: plain value} after the renderer applied the preset."""
    state = Path(folder) / "preset.state"
    r = run([renderer, "--preset", name, "--save-state", str(state)])
    if r.returncode != 0:
        raise Failed(f"lamentine-render --preset {name}: {r.stdout}")
    return jucestate.parameters_from_xml(jucestate.xml_from_blob(state.read_bytes()))[1]


def cmd_ardour_presets(a):
    fmt = a.format
    work = Path(a.work)
    ws = one_bundle_workspace(work, fmt, a.bundle)
    plan = {"format": fmt, "plugin_id": plugin_id(fmt), "plugin_name": lamentine.NAME, "block": BLOCK,
            "rate": RATE, "session_dir": str(work / "session"), "session_name": "presets", "mode": "presets",
            "load": PRESETS_LOADED, "expect": factory_preset_names(a.renderer),
            "tweak": settings_for_lua(PRESET_TWEAK)}
    lines = run_with_retry(ws, plan, "presets")
    failures = []

    plugin = next(l for l in lines if l[0] == "plugin")
    print(f"Ardour loaded {plugin[1]} ({fmt.upper()}) and counts {plugin[5]} parameters")
    listed = [l[1] for l in lines if l[0] == "listed"]
    print("Ardour's preset list before an instance:", ", ".join(listed) or "(none)")
    found = [l[1] for l in lines if l[0] == "preset"]
    print("presets the instance finds by label:", ", ".join(found))
    expected = plan["expect"]
    missing = [n for n in expected if n not in found]
    if missing:
        failures.append(f"presets missing from Ardour's list: {missing} (listed: {listed})")

    defaults = lamentine.defaults()
    for label in PRESETS_LOADED:
        want = preset_values(a.renderer, label, work)
        params = {l[3]: float(l[7]) for l in lines if l[0] == "param" and l[1] == label}
        checked = 0
        for name, p in lamentine.BY_NAME.items():
            if name not in params:
                failures.append(f"{label}: Ardour listed no parameter '{name}'")
                continue
            got = params[name]
            if fmt == "vst3":  # normalised 0-1
                got = p.minimum + got * p.span
            # a preset never moves the levels: Dry and Wet keep their defaults
            expect = defaults[name] if name in ("Dry", "Wet") else want[name]
            if abs(got - expect) > (0.5 if p.integer else 1e-4 * max(1.0, p.span)):
                failures.append(f"{label}: parameter '{name}' is {got}, expected {expect}")
            checked += 1
        print(f"after loading '{label}': {checked} parameters checked against the renderer's preset")

    # The session saved after the last preset and a change on top of it opens
    # with that change: the program a host restores never overwrites it.
    run_with_retry(ws, dict(plan, mode="resave", snapshot="reopened"), "reopen")
    states = ardour.saved_plugin_states(work / "session", "reopened", lamentine.NAME)
    _, values, _ = states.get("presets", (None, {}, {}))
    expected_values = dict(preset_values(a.renderer, PRESETS_LOADED[-1], work), **PRESET_TWEAK)
    failures += compare_state(values, expected_values, "after saving and reopening, the plug-in holds")
    print(f"reopened: {len(values)} values, '{PRESETS_LOADED[-1]}' with {PRESET_TWEAK} on top")
    report(failures, f"Ardour lists the {len(expected)} factory presets of the {fmt.upper()}; loading one "
                     "by its label sets the parameters to its values, the levels untouched; a change made "
                     "after it is still there when the session is reopened")


def cmd_ardour_old_session(a):
    """A fixture session saved with an earlier build (fixtures/juce-lv2-session:
    the JUCE-built LV2, every parameter away from its default and kept only in
    the plug-in's own state; fixtures/juce-vst3-midi-cc-session: the VST3 that
    exported JUCE's 2080 MIDI-controller parameters) opened with this build:
    it plays those values, saves them again, and they are still there when
    that new save is opened and saved once more. The fixture's one track is
    named as its session file."""
    fmt = a.format
    work = Path(a.work)
    ws = one_bundle_workspace(work, fmt, a.bundle)
    shutil.copytree(Path(a.fixture), work / "session")
    (work / "exports").mkdir()
    name = next((work / "session").glob("*.ardour")).stem
    row = cases.Row(name, "Lamentine", cases.sig_burst(1.0, 2.5), cases.FINAL, cases.check_level_only)
    common = {"format": fmt, "plugin_id": plugin_id(fmt), "plugin_name": lamentine.NAME,
              "block": BLOCK, "rate": RATE, "session_dir": str(work / "session")}
    lines = run_with_retry(ws, dict(common, session_name=name, mode="export", snapshot="migrated",
                                    export=row_export_plan(row, work)), "export-old-session")
    run_with_retry(ws, dict(common, session_name="migrated", mode="resave", snapshot="resaved"), "resave")
    failures = []
    for snapshot in ("migrated", "resaved"):
        states = ardour.saved_plugin_states(work / "session", snapshot, lamentine.NAME)
        _, values, controls = states.get(row.name, (None, {}, {}))
        failures += [f"{snapshot}: {f}" for f in compare_state(values, row.settings, "the plug-in holds")]
        if fmt == "lv2":
            from_state = [n for n in values if n not in controls or not lamentine.same_value(
                controls[n], values[n], lamentine.BY_NAME[n])]
            print(f"{snapshot}: {len(values)} values, {len(from_state)} of them kept in the plug-in's own state "
                  f"(Ardour's ports hold its defaults there)")
        else:
            print(f"{snapshot}: {len(values)} values in the plug-in's own state, {len(controls)} controls in Ardour's")
    summary = {"format": fmt, "block": BLOCK, "session_dir": str(work / "session"), "lines": {row.name: lines},
               "snapshot": "migrated"}
    failures += compare_with_renderer(summary, row, a.renderer, work)
    report(failures, f"a session saved with an earlier {fmt.upper()} ({name}) opens with all sixteen values, "
                     "plays them (against the renderer) and keeps them when saved again")


# Mono tracks ----------------------------------------------------------------------------

def cmd_ardour_mono_track(a):
    """Lamentine on a mono track in Ardour: each plug-in gets the track's one
    input and gives back two channels, and the track leaves Ardour as stereo.
    Ardour 7 keeps a VST3 at its default bus arrangement (stereo in and out)
    and feeds it the mono input on both inputs: the same sound as the
    processor's own mono-in, stereo-out layout, which the unit tests show to
    be bit for bit the stereo chain fed one signal twice. The LV2 bundle's
    mono-in plug-in is taken as it is, one input and two outputs."""
    work = Path(a.work)
    ws = ardour.Workspace(work, vst3_bundle=a.vst3, lv2_bundle=a.lv2)
    ws.prepare()
    result = work / "result.tsv"
    env = ws.env()
    plugins = [("vst3", lamentine.NAME), ("lv2", lamentine.LV2_URI), ("lv2", lamentine.LV2_MONO_TO_STEREO_URI)]
    env.update(MONO_RESULT=str(result), MONO_SESSION=str(work / "session"),
               MONO_PLUGINS="\n".join(f"{f}\t{i}" for f, i in plugins))
    with open(ws.log, "a") as log:
        proc = subprocess.Popen([ardour.ARDOUR_LUA, str(ardour.LUA_DIR / "mono_track.lua")], env=env, cwd=work,
                                stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT,
                                start_new_session=True)
        # Ardour 7.3 may hang while it quits: the result is on disk once "done" is
        started = time.monotonic()
        while proc.poll() is None and time.monotonic() - started < 120:
            time.sleep(0.2)
            if result.exists() and result.read_text().rstrip().endswith("done"):
                time.sleep(2)
                break
        if proc.poll() is None:
            os.killpg(proc.pid, signal.SIGKILL)
            proc.wait()
    lines = [l.split("\t") for l in result.read_text().splitlines()] if result.exists() else []
    failures = []
    if not lines or lines[-1] != ["done"]:
        failures.append(f"Ardour did not finish (see {ws.log}): {lines}")
    rows = {(l[1], l[2]): l[3:] for l in lines if l[0] == "track"}
    for fmt, uid in plugins:
        got = rows.get((fmt, uid))
        if got is None:
            failures.append(f"{fmt} {uid}: not on a mono track ({[l for l in lines if uid in l]})")
            continue
        into, out_of, natural_in, natural_out, track_out = (int(v) for v in got)
        print(f"{fmt} {uid}: 1 channel in, insert {into} -> {out_of} (the plug-in's own {natural_in} -> "
              f"{natural_out}), the track's outputs {track_out}")
        if (into, out_of, track_out) != (1, 2, 2):
            failures.append(f"{fmt} {uid}: expected the mono input in and a stereo return, got insert "
                            f"{into} -> {out_of} and {track_out} track outputs")
        if uid == lamentine.LV2_MONO_TO_STEREO_URI and (natural_in, natural_out) != (1, 2):
            failures.append(f"{uid}: Ardour should take it as 1 in, 2 out, took {natural_in} -> {natural_out}")
    report(failures, "on a mono track in Ardour every Lamentine plug-in returns stereo")


# Installed bundles -------------------------------------------------------------------------

def cmd_installed(a):
    built, installed = Path(a.built), Path(a.installed).expanduser()
    failures = []
    if not installed.is_dir():
        report([f"{installed} does not exist (the README's command installs it)"], f"{installed} installed")
    built_files = sorted(p.relative_to(built) for p in built.rglob("*") if p.is_file())
    inst_files = sorted(p.relative_to(installed) for p in installed.rglob("*") if p.is_file())
    if built_files != inst_files:
        failures.append(f"files differ: built {[str(f) for f in built_files]}, "
                        f"installed {[str(f) for f in inst_files]}")
    for f in built_files:
        if (installed / f).is_file() and not filecmp.cmp(built / f, installed / f, shallow=False):
            failures.append(f"{f}: the installed copy differs from the build's (stale install?)")
    print(f"{installed}: {len(inst_files)} files, compared byte for byte with {built}")
    report(failures, f"{installed} is the bundle the Ardour tests load")


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = ap.add_subparsers(dest="cmd", required=True)
    for name in ("lv2ls", "lv2info", "lv2-validate", "lv2apply", "lv2apply-mono", "lv2bench"):
        p = sub.add_parser(name)
        p.add_argument("--lv2", required=True)
        if name == "lv2-validate":
            p.add_argument("--baseline", required=True)
        if name in ("lv2apply", "lv2info", "lv2apply-mono"):
            p.add_argument("--renderer", required=True)
    for name in ("ardour-session", "ardour-params", "ardour-sound", "ardour-renderer", "ardour-reopen"):
        p = sub.add_parser(name)
        p.add_argument("--format", choices=("vst3", "lv2"), required=True)
        p.add_argument("--work", required=True)
        p.add_argument("--bundle")
        p.add_argument("--renderer")
    p = sub.add_parser("vst3-parameters")
    p.add_argument("--bundle", required=True)
    p.add_argument("--tool", required=True)
    p = sub.add_parser("ardour-presets")
    for arg in ("--format", "--bundle", "--work", "--renderer"):
        p.add_argument(arg, required=True)
    p = sub.add_parser("ardour-old-session")
    for arg in ("--bundle", "--fixture", "--work", "--renderer"):
        p.add_argument(arg, required=True)
    p.add_argument("--format", choices=("vst3", "lv2"), default="lv2")
    p = sub.add_parser("audacity")
    for arg in ("--lv2", "--work", "--renderer"):
        p.add_argument(arg, required=True)
    p = sub.add_parser("jalv")
    p.add_argument("--lv2", required=True)
    p.add_argument("--work", required=True)
    p = sub.add_parser("jalv-ui")
    p.add_argument("--lv2", required=True)
    p.add_argument("--work", required=True)
    p = sub.add_parser("ardour-mono-track")
    for arg in ("--vst3", "--lv2", "--work"):
        p.add_argument(arg, required=True)
    p = sub.add_parser("installed")
    p.add_argument("--built", required=True)
    p.add_argument("--installed", required=True)
    a = ap.parse_args()
    handler = {"lv2ls": cmd_lv2ls, "lv2info": cmd_lv2info, "lv2-validate": cmd_lv2_validate,
               "lv2apply": cmd_lv2apply, "lv2apply-mono": cmd_lv2apply_mono, "lv2bench": cmd_lv2bench,
               "ardour-session": cmd_ardour_session, "ardour-params": cmd_ardour_params,
               "ardour-sound": cmd_ardour_sound, "ardour-renderer": cmd_ardour_renderer,
               "ardour-reopen": cmd_ardour_reopen, "installed": cmd_installed, "jalv": cmd_jalv,
               "jalv-ui": cmd_jalv_ui, "ardour-old-session": cmd_ardour_old_session,
               "audacity": cmd_audacity, "ardour-presets": cmd_ardour_presets,
               "vst3-parameters": cmd_vst3_parameters, "ardour-mono-track": cmd_ardour_mono_track}[a.cmd]
    try:
        handler(a)
    except (Failed, ardour.ArdourError) as e:
        if not getattr(e, "reported", False):
            print(f"FAILED: {e}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
