"""Measurements on rendered audio: gains, envelopes, levels and decay times."""
import numpy as np


def db(x):
    return 20.0 * np.log10(np.maximum(np.asarray(x, dtype=np.float64), 1e-30))


def first_difference(got, expected, tolerance):
    """Index (channel, sample) and values of the first sample where |got -
    expected| exceeds tolerance (an array or a number), or None."""
    n = min(got.shape[1], expected.shape[1])
    diff = np.abs(got[:, :n].astype(np.float64) - expected[:, :n].astype(np.float64))
    tol = np.broadcast_to(tolerance, diff.shape) if np.ndim(tolerance) else tolerance
    bad = np.argwhere(diff > tol)
    if bad.size == 0:
        return None
    # the earliest sample in time, whichever channel
    c, k = min(bad.tolist(), key=lambda ck: (ck[1], ck[0]))
    return {"channel": c, "sample": k, "got": float(got[c, k]), "expected": float(expected[c, k]),
            "max_difference": float(diff.max()), "count": int(bad.shape[0])}


def envelope(x):
    """Amplitude envelope of each channel from its analytic signal."""
    x = np.asarray(x, dtype=np.float64)
    n = x.shape[-1]
    bins = np.fft.fft(x, axis=-1)
    h = np.zeros(n)
    h[0] = 1.0
    if n % 2 == 0:
        h[n // 2] = 1.0
        h[1:n // 2] = 2.0
    else:
        h[1:(n + 1) // 2] = 2.0
    return np.abs(np.fft.ifft(bins * h, axis=-1))


def rms(x):
    return float(np.sqrt(np.mean(np.asarray(x, dtype=np.float64) ** 2)))


def windowed_power_db(x, rate, window_seconds=0.01):
    """Power of all channels together in consecutive windows, in dB; returns
    (window start times in seconds, levels)."""
    w = int(rate * window_seconds)
    n = x.shape[1] // w
    p = np.mean(np.asarray(x[:, :n * w], dtype=np.float64).reshape(x.shape[0], n, w) ** 2, axis=(0, 2))
    return np.arange(n) * window_seconds, 10.0 * np.log10(np.maximum(p, 1e-300))


def decay(x, rate, stop, fit_from_db=-5.0, fit_to_db=-35.0, window_seconds=0.01):
    """The decay after the input stops at sample `stop`: the windowed level
    relative to the first window after the stop, a straight line fitted to it
    between fit_from_db and fit_to_db, and the 60 dB decay time that line gives.
    Returns a dict with t60 (seconds), slope (dB/s), the times and levels, and
    the fitted line's intercept."""
    times, levels = windowed_power_db(x[:, stop:], rate, window_seconds)
    ref = levels[0]
    rel = levels - ref
    below_start = np.nonzero(rel <= fit_from_db)[0]
    below_end = np.nonzero(rel <= fit_to_db)[0]
    if below_start.size == 0 or below_end.size == 0:
        return {"t60": float("inf"), "slope": 0.0, "times": times, "levels": rel, "intercept": 0.0,
                "fit_range": None}
    i0, i1 = int(below_start[0]), int(below_end[0])
    if i1 - i0 < 3:
        i1 = min(len(rel), i0 + 3)
    slope, intercept = np.polyfit(times[i0:i1], rel[i0:i1], 1)
    t60 = -60.0 / slope if slope < 0 else float("inf")
    return {"t60": float(t60), "slope": float(slope), "times": times, "levels": rel,
            "intercept": float(intercept), "fit_range": f"{times[i0]:.2f}..{times[i1 - 1]:.2f}"}
