"""What the host tests expect of Lamentine as a plug-in: its identity and its
sixteen parameters, in the order a host lists them."""
import numpy as np

NAME = "Lamentine"
LV2_URI = "https://lamentine.gloamery.org/plugins/lamentine"
# the same sound for mono tracks: one input, a stereo return
LV2_MONO_TO_STEREO_URI = "https://lamentine.gloamery.org/plugins/lamentine-mono-to-stereo"

# The LV2 features a host must offer; anything beyond these would keep
# Lamentine out of hosts that lack it (lv2apply offers none at all).
LV2_ALLOWED_REQUIRED_FEATURES = {
    "http://lv2plug.in/ns/ext/urid#map",
}

# The LV2's ports: stereo audio, one control per parameter in the
# parameters' order, then the host's bypass switch (lv2:enabled).
LV2_AUDIO_PORTS = [("in_left", "input"), ("in_right", "input"), ("out_left", "output"), ("out_right", "output")]
LV2_ENABLED_SYMBOL = "enabled"
UNITS = "http://lv2plug.in/ns/extensions/units#"
SHAPE_NAMES = {0.0: "SINE", 1.0: "RAMP DOWN", 2.0: "SQUARE", 3.0: "RAMP UP"}


class Parameter:
    def __init__(self, name, symbol, minimum, maximum, default, unit=None, integer=False, shape=False):
        self.name, self.minimum, self.maximum, self.default = name, minimum, maximum, default
        self.symbol, self.unit, self.integer, self.shape = symbol, unit, integer, shape

    def normalise(self, plain):
        """The 0-1 value a VST3 host sends for `plain` (all ranges are linear)."""
        return (plain - self.minimum) / (self.maximum - self.minimum)

    @property
    def span(self):
        return self.maximum - self.minimum


def _parameters():
    p = [Parameter("Dry", "dry", -18.0, 3.0, -5.0, UNITS + "db"),
         Parameter("Wet", "wet", -18.0, 3.0, -1.0, UNITS + "db"),
         Parameter("Mind", "mind", 0.0, 100.0, 0.0, UNITS + "pc"),
         Parameter("Voice Count", "voice_count", 1, 3, 1, integer=True)]
    for v in range(3):
        n = v + 1
        p += [Parameter(f"Voice {n} Phase", f"voice{n}_phase", 0.0, 359.9, 90.0 * v, UNITS + "degree"),
              Parameter(f"Voice {n} Depth", f"voice{n}_depth", 0.0, 100.0, 15.0, UNITS + "pc"),
              # the stored defaults are the floats nearest 0.4, 0.5 and 0.6
              Parameter(f"Voice {n} Rate", f"voice{n}_rate", 0.01, 1.0, float(np.float32(0.1 * v + 0.4)),
                        UNITS + "hz"),
              Parameter(f"Voice {n} Shape", f"voice{n}_shape", 0.0, 3.0, 0.0, shape=True)]
    return p


PARAMETERS = _parameters()
BY_NAME = {p.name: p for p in PARAMETERS}
BY_SYMBOL = {p.symbol: p for p in PARAMETERS}
NAMES = [p.name for p in PARAMETERS]


def defaults():
    return {p.name: p.default for p in PARAMETERS}


def full_settings(**changes):
    """All sixteen parameters: the defaults, with `changes` (keyword names
    with underscores for spaces) applied. Every export sets all sixteen, so
    that what an earlier export left behind cannot leak into the next."""
    s = defaults()
    for k, v in changes.items():
        name = k.replace("_", " ")
        if name not in BY_NAME:
            raise KeyError(name)
        s[name] = v
    return s


def same_value(a, b, parameter):
    """Values equal as the plug-in stores them (single precision), allowing
    for the text round trip of a saved state."""
    return abs(float(np.float32(a)) - float(np.float32(b))) <= 1e-6 * max(1.0, parameter.span)
