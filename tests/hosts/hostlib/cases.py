"""The exports Ardour renders through Lamentine, and what each must show.

Each row is one export from a track of its own: whether that track has the
plug-in ("Lamentine") or only the test player ("Calibration"), the test
signal, all sixteen parameter values, and a measurement with its
expectation. The signals are short (one to four seconds) so that a whole
session stays quick.
"""
import math

import numpy as np

from . import lamentine, measure, signals

RATE = signals.RATE

# what the plug-in's gain law gives for -6 dB: 10^(-6/20) as a float
GAIN_MINUS_6_DB = 0.50118723
DRY_DEFAULT_GAIN = 0.56234133     # -5 dB
WET_DEFAULT_GAIN = 0.8912509      # -1 dB

# Tolerances, each with its reason:
# a float multiply differs from the exact product by half an ulp; allow a few
MIX_RELATIVE = 3e-7
# the chorus's fractional-delay read and any leak show as envelope ripple;
# a dry leak 30 dB down would already give +-3 %
ENVELOPE_RIPPLE = 0.03
LEVEL_DB = 0.5
# "about 0.67 s and 2.1 s": the reverb's decay is not a perfect exponential
T60_RELATIVE = 0.15
# a tail that follows its own decay line stays within this of the fit
TAIL_DB = 10.0
# a renderer and a host running the same code on the same samples
RENDERER_ABSOLUTE = 1e-5


class Row:
    def __init__(self, name, track, make_signal, settings, check, group=None):
        self.name, self.track, self.settings, self.check = name, track, settings, check
        self.make_signal, self.group = make_signal, group

    @property
    def plays_plugin(self):
        return self.track == "Lamentine"


class Result:
    """What one check found: a one-line measurement, and failures that say
    what differed (the parameter or sample, what was expected, what came)."""

    def __init__(self, row):
        self.row, self.measured, self.failures = row, [], []

    def measure(self, text):
        self.measured.append(text)

    def fail(self, text):
        self.failures.append(text)

    @property
    def ok(self):
        return not self.failures


# Signals -------------------------------------------------------------------------

def sig_tones(seconds, left_hz=220.0, right_hz=330.0):
    return lambda: (signals.tones(seconds, left_hz=left_hz, right_hz=right_hz), {})


def sig_noise(seconds):
    return lambda: (signals.noise(seconds), {})


def sig_burst(burst_seconds, total_seconds):
    def make():
        x, stop = signals.burst(burst_seconds, total_seconds)
        return x, {"stop": stop}
    return make


# Checks --------------------------------------------------------------------------

def check_identity(res, y, x, meta):
    diff = measure.first_difference(y, x, 0.0)
    res.measure(f"max |out - in| = {0.0 if diff is None else diff['max_difference']:.3g}")
    if diff:
        res.fail(f"the calibration track (no plug-in) changed the signal: sample {diff['sample']} "
                 f"channel {diff['channel']}: expected {diff['expected']!r}, got {diff['got']!r} "
                 f"({diff['count']} samples differ); the harness itself is not transparent")


def check_gain(gain):
    def check(res, y, x, meta):
        expected = np.float32(gain) * x
        tol = MIX_RELATIVE * np.abs(x) + 1e-9
        diff = measure.first_difference(y, expected, tol)
        nz = np.abs(x) > 1e-3
        ratio = y[nz] / x[nz]
        res.measure(f"out/in between {ratio.min():.8f} and {ratio.max():.8f} (expected {gain})")
        if diff:
            res.fail(f"out != {gain} x in: sample {diff['sample']} channel {diff['channel']}: "
                     f"expected {diff['expected']!r}, got {diff['got']!r} "
                     f"({diff['count']} samples off, largest difference {diff['max_difference']:.3g})")
    return check


def _envelope_ratio(y, x, skip=0.1, end=0.05):
    a, b = int(skip * RATE), x.shape[1] - int(end * RATE)
    e_out = measure.envelope(y)[:, a:b]
    e_in = measure.envelope(x)[:, a:b]
    return e_out / np.maximum(e_in, 1e-9)


def check_chorus_alone(res, y, x, meta):
    ratio = _envelope_ratio(y, x)
    level = float(measure.db(measure.rms(y[:, int(0.1 * RATE):]) / measure.rms(x[:, int(0.1 * RATE):])))
    moved = float(np.max(np.abs(y - x)))
    res.measure(f"envelope out/in {ratio.min():.4f}..{ratio.max():.4f}, level {level:+.2f} dB re input, "
                f"max |out - in| {moved:.3f}")
    if moved < 0.01:
        res.fail("the output is the input itself: no chorus (wet path) was heard")
    lo, hi = 1 - ENVELOPE_RIPPLE, 1 + ENVELOPE_RIPPLE
    for c in range(ratio.shape[0]):
        if ratio[c].min() < lo or ratio[c].max() > hi:
            k = int(np.argmax(np.abs(ratio[c] - 1))) + int(0.1 * RATE)
            res.fail(f"channel {c}: envelope of the output / input goes to {ratio[c].min():.4f}..{ratio[c].max():.4f} "
                     f"(expected {lo}..{hi}; worst at sample {k}): the dry signal leaks into the chorus")
    if abs(level) > LEVEL_DB:
        res.fail(f"level of the chorused signal: expected 0 +- {LEVEL_DB} dB re input, got {level:+.2f} dB")


def check_defaults(res, y, x, meta):
    # the dry path is exact (a gain), so what is left is the wet path alone
    wet = y - np.float32(DRY_DEFAULT_GAIN) * x
    ratio = _envelope_ratio(wet, x)
    res.measure(f"(out - {DRY_DEFAULT_GAIN} x in) envelope / input's {ratio.min():.4f}..{ratio.max():.4f} "
                f"(wet gain {WET_DEFAULT_GAIN})")
    lo, hi = WET_DEFAULT_GAIN * (1 - ENVELOPE_RIPPLE), WET_DEFAULT_GAIN * (1 + ENVELOPE_RIPPLE)
    if ratio.min() < lo or ratio.max() > hi:
        res.fail(f"at the defaults, out - {DRY_DEFAULT_GAIN} x in should be the chorused input at "
                 f"{WET_DEFAULT_GAIN}: its envelope ratio is {ratio.min():.4f}..{ratio.max():.4f}, "
                 f"expected {lo:.4f}..{hi:.4f}")


def check_tail(expected_t60):
    """The reverb's decay after a noise burst. Ardour 7.3 does not ask a
    plug-in for its tail (that came with Ardour 8): it runs the plug-in for as
    long as the export range lasts, which reaches 2 s (Mind 50) or 3.5 s
    (Mind 100) past the input here. What must hold is that the plug-in goes on
    producing its tail once its input falls silent, instead of cutting it."""
    def check(res, y, x, meta):
        stop = meta["stop"]
        d = measure.decay(y, RATE, stop)
        t, levels = d["times"], d["levels"]
        res.measure(f"60 dB decay {d['t60']:.3f} s (expected about {expected_t60} s), "
                    f"fitted over {d['fit_range']} s after the input stops")
        if not (abs(d["t60"] - expected_t60) <= T60_RELATIVE * expected_t60):
            res.fail(f"60 dB decay time: expected {expected_t60} s +- {T60_RELATIVE:.0%}, got {d['t60']:.3f} s")
            return
        # The tail must go on after the input stops, as far as the export
        # reaches: each 10 ms window follows the fitted decay (to -90 dB,
        # below which single precision gives out) and none is silent.
        fit = d["intercept"] + d["slope"] * t
        end = int(np.searchsorted(-fit, 90.0))
        end = min(end, len(t))
        seconds = t[end - 1] if end else 0.0
        res.measure(f"tail followed for {seconds:.2f} s after the input stops "
                    f"({(y.shape[1] - stop) / RATE:.2f} s exported)")
        for i in range(2, end):
            if levels[i] < fit[i] - TAIL_DB or levels[i] > fit[i] + TAIL_DB:
                res.fail(f"the tail leaves its decay at {t[i]:.2f} s after the input stops "
                         f"(sample {stop + int(t[i] * RATE)}): expected {fit[i]:.1f} dB +- {TAIL_DB} dB "
                         f"re the level at the stop, got "
                         f"{'silence' if levels[i] < -250 else f'{levels[i]:.1f} dB'} (cut off?)")
                break
    return check


def level_db(y):
    a = int(0.5 * RATE)
    return float(measure.db(measure.rms(y[:, a:])))


def check_level_only(res, y, x, meta):
    res.measure(f"level {level_db(y):.2f} dBFS (from 0.5 s)")


def check_voice_groups(results, outputs):
    """Levels across the Voice Count rows. The sum of the voices is
    renormalised by 1/count: identical voices must give the level of one voice
    whatever the count; the default voices (different phases and rates) are
    uncorrelated on noise and so lose 10 log10(count) dB."""
    for group, expect in (("voices-identical", "same"), ("voices-default", "uncorrelated")):
        members = [r for r in results if r.row.group == group]
        if not members or any(r.row.name not in outputs for r in members):
            continue
        levels = {r.row.settings["Voice Count"]: level_db(outputs[r.row.name]) for r in members}
        base = levels.get(1)
        if base is None:
            continue
        for r in members:
            n = r.row.settings["Voice Count"]
            rel = levels[n] - base
            if expect == "same":
                r.measure(f"level with {n} identical voice(s) {rel:+.3f} dB re 1 voice")
                if abs(rel) > 0.1:
                    r.fail(f"Voice Count {n} with identical voices: expected the level of 1 voice "
                           f"+- 0.1 dB, got {rel:+.3f} dB (the sum is not renormalised)")
            else:
                expected = -10 * math.log10(n)
                if n == 1:
                    continue
                r.measure(f"level with {n} default voices {rel:+.2f} dB re 1 voice "
                          f"(uncorrelated voices summed at 1/{n}: {expected:+.2f} dB)")
                if abs(rel - expected) > 1.0:
                    r.fail(f"Voice Count {n} with the default voices on noise: expected {expected:+.2f} dB "
                           f"+- 1 dB re 1 voice, got {rel:+.2f} dB")


# The table ---------------------------------------------------------------------------

S = lamentine.full_settings
IDENTICAL = dict(Voice_2_Phase=0.0, Voice_3_Phase=0.0, Voice_2_Rate=S()["Voice 1 Rate"],
                 Voice_3_Rate=S()["Voice 1 Rate"])

CREATE_ROWS = [
    Row("calibration", "Calibration", sig_tones(1.0), None, check_identity),
    Row("defaults", "Lamentine", sig_tones(1.5), S(), check_defaults),
    # Wet below -17 dB is muted, so only the dry gain is left
    Row("mix", "Lamentine", sig_tones(1.0), S(Dry=-6.0, Wet=-18.0), check_gain(GAIN_MINUS_6_DB)),
    # Dry at -18 dB is muted: the chorus voice alone, at unity
    Row("chorus", "Lamentine", sig_tones(2.0), S(Dry=-18.0, Wet=0.0, Mind=0.0, Voice_Count=1),
        check_chorus_alone),
    Row("mind-50", "Lamentine", sig_burst(0.5, 2.5), S(Dry=-18.0, Wet=0.0, Mind=50.0), check_tail(0.67)),
    Row("mind-100", "Lamentine", sig_burst(0.5, 4.0), S(Dry=-18.0, Wet=0.0, Mind=100.0), check_tail(2.1)),
]
# Voice Count with the default voices, on noise: their delays differ, so the
# voices are uncorrelated and a 1/count sum loses 10 log10(count) dB.
for n in (1, 2, 3):
    CREATE_ROWS.append(Row(f"voices-{n}", "Lamentine", sig_noise(2.0), S(Dry=-18.0, Wet=0.0, Voice_Count=n),
                           check_level_only, group="voices-default"))
# Voice Count with three identical voices (same phase and rate): the 1/count
# sum must give the level of one voice. Low tones, so that the few periods an
# LV2 runs at the default rates before its state is restored (which leave
# voices 2 and 3 a fraction of a degree behind voice 1 for good) cost under
# 0.05 dB; at 220 Hz that could reach 0.3 dB.
for n in (1, 2, 3):
    CREATE_ROWS.append(Row(f"identical-voices-{n}", "Lamentine", sig_tones(2.0, 55.0, 82.5),
                           S(Dry=-18.0, Wet=0.0, Voice_Count=n, **IDENTICAL),
                           check_level_only, group="voices-identical"))

# Non-default values for every parameter, on each one's 0.01 grid, audible
# together (the wet path is on): set through the host, saved, and expected
# back after the session is reopened.
FINAL = S(Dry=-7.5, Wet=-2.25, Mind=62.5, Voice_Count=3,
          Voice_1_Phase=45.0, Voice_1_Depth=40.0, Voice_1_Rate=0.25, Voice_1_Shape=1.5,
          Voice_2_Phase=135.5, Voice_2_Depth=60.0, Voice_2_Rate=0.75, Voice_2_Shape=2.25,
          Voice_3_Phase=300.0, Voice_3_Depth=80.0, Voice_3_Rate=0.9, Voice_3_Shape=3.0)

# After reopening, nothing is set: the plug-in plays what the session restored.
REOPEN_ROWS = [
    Row("restored", "Lamentine", sig_burst(1.0, 2.5), FINAL, check_level_only),
]
