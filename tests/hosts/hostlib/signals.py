"""Short stereo test signals, made afresh for each run from fixed seeds.

Every signal starts with a few milliseconds of silence, so that a sample
offset between what went in and what came out shows up at once, and the two
channels differ, so that a swapped or merged channel does too.
"""
import numpy as np

RATE = 48000


def _fade(x, rate, seconds=0.005):
    n = int(rate * seconds)
    ramp = 0.5 - 0.5 * np.cos(np.pi * np.arange(n) / n)
    x[..., :n] *= ramp
    x[..., -n:] *= ramp[::-1]
    return x


def tones(seconds=2.0, rate=RATE, lead=0.01, left_hz=220.0, right_hz=330.0):
    """Left 220 Hz at 0.5, right 330 Hz at 0.3 (by default): steady sines whose
    envelope shows any comb filtering between a delayed and an undelayed copy."""
    n = int(seconds * rate)
    start = int(lead * rate)
    t = np.arange(n - start) / rate
    x = np.zeros((2, n))
    x[0, start:] = 0.5 * np.sin(2 * np.pi * left_hz * t)
    x[1, start:] = 0.3 * np.sin(2 * np.pi * right_hz * t + 1.0)
    x[:, start:] = _fade(x[:, start:], rate)
    return x.astype(np.float32)


def noise(seconds=2.0, rate=RATE, lead=0.01, rms=0.1, seed=5):
    """Independent white noise in each channel."""
    n = int(seconds * rate)
    start = int(lead * rate)
    rng = np.random.default_rng(seed)
    x = np.zeros((2, n))
    x[:, start:] = rng.standard_normal((2, n - start)) * rms
    x[:, start:] = _fade(x[:, start:], rate)
    return x.astype(np.float32)


def burst(burst_seconds, total_seconds, rate=RATE, lead=0.01, rms=0.1, seed=7):
    """A noise burst followed by silence, to excite a reverb and hear its tail.
    Returns the signal and the index of the first silent sample after it."""
    x = np.zeros((2, int(total_seconds * rate)), dtype=np.float32)
    b = noise(burst_seconds + lead, rate, lead, rms, seed)
    x[:, :b.shape[1]] = b
    return x, b.shape[1]


def silence_before(x, frames):
    """x preceded by `frames` samples of silence."""
    return np.concatenate([np.zeros((x.shape[0], frames), dtype=np.float32), x], axis=1)
