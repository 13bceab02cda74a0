"""What the host tests expect of Lamentine as a plug-in: its identity and its
sixteen parameters, in the order a host lists them."""
import numpy as np

NAME = "Lamentine"
LV2_URI = "https://lamentine.gloamery.org/plugins/lamentine"

# The LV2 features a host must offer; anything beyond these would keep
# Lamentine out of hosts that lack it.
LV2_ALLOWED_REQUIRED_FEATURES = {
    "http://lv2plug.in/ns/ext/urid#map",
    "http://lv2plug.in/ns/ext/options#options",
    "http://lv2plug.in/ns/ext/buf-size#boundedBlockLength",
}


class Parameter:
    def __init__(self, name, minimum, maximum, default, integer=False):
        self.name, self.minimum, self.maximum, self.default = name, minimum, maximum, default
        self.integer = integer

    def normalise(self, plain):
        """The 0-1 value a VST3 host sends for `plain` (all ranges are linear)."""
        return (plain - self.minimum) / (self.maximum - self.minimum)

    @property
    def span(self):
        return self.maximum - self.minimum


def _parameters():
    p = [Parameter("Dry", -18.0, 3.0, -5.0),
         Parameter("Wet", -18.0, 3.0, -1.0),
         Parameter("Mind", 0.0, 100.0, 0.0),
         Parameter("Voice Count", 1, 3, 1, integer=True)]
    for v in range(3):
        n = v + 1
        p += [Parameter(f"Voice {n} Phase", 0.0, 359.9, 90.0 * v),
              Parameter(f"Voice {n} Depth", 0.0, 100.0, 15.0),
              # the stored defaults are the floats nearest 0.4, 0.5 and 0.6
              Parameter(f"Voice {n} Rate", 0.01, 1.0, float(np.float32(0.1 * v + 0.4))),
              Parameter(f"Voice {n} Shape", 0.0, 3.0, 0.0)]
    return p


PARAMETERS = _parameters()
BY_NAME = {p.name: p for p in PARAMETERS}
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
