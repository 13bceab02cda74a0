"""32-bit float WAV files, the format the renderer and Ardour's export write.

The standard library's wave module only reads integer PCM, so this reads the
RIFF chunks itself; it accepts both the plain and the extensible format tag
and skips every other chunk (such as the broadcast-wave header Ardour adds).
"""
import struct

import numpy as np

WAVE_FORMAT_IEEE_FLOAT = 3
WAVE_FORMAT_EXTENSIBLE = 0xFFFE


def read(path):
    """Returns (sample_rate, samples) with samples shaped (channels, frames)."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        raise ValueError(f"{path}: not a RIFF/WAVE file")
    pos, fmt, body = 12, None, None
    while pos + 8 <= len(data):
        chunk_id = data[pos:pos + 4]
        size = struct.unpack("<I", data[pos + 4:pos + 8])[0]
        chunk = data[pos + 8:pos + 8 + size]
        if chunk_id == b"fmt ":
            fmt = chunk
        elif chunk_id == b"data":
            body = chunk
        pos += 8 + size + (size & 1)
    if fmt is None or body is None:
        raise ValueError(f"{path}: no fmt or data chunk")
    tag, channels, rate, _, _, bits = struct.unpack("<HHIIHH", fmt[:16])
    if tag == WAVE_FORMAT_EXTENSIBLE:
        tag = struct.unpack("<H", fmt[24:26])[0]
    if tag != WAVE_FORMAT_IEEE_FLOAT or bits != 32:
        raise ValueError(f"{path}: expected 32-bit float samples, got format {tag} with {bits} bits")
    frames = len(body) // (4 * channels)
    samples = np.frombuffer(body[:frames * 4 * channels], "<f4").reshape(frames, channels).T
    return rate, np.ascontiguousarray(samples)


def write(path, samples, rate):
    """Writes samples shaped (channels, frames) as 32-bit float WAV."""
    samples = np.atleast_2d(np.asarray(samples, dtype="<f4"))
    channels = samples.shape[0]
    body = np.ascontiguousarray(samples.T).tobytes()
    fmt = struct.pack("<HHIIHHH", WAVE_FORMAT_IEEE_FLOAT, channels, rate,
                      rate * 4 * channels, 4 * channels, 32, 0)
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", 4 + 8 + len(fmt) + 8 + len(body)) + b"WAVE")
        f.write(b"fmt " + struct.pack("<I", len(fmt)) + fmt)
        f.write(b"data" + struct.pack("<I", len(body)) + body)


def write_raw(path, samples):
    """Channel after channel, little-endian float32: what the Lua player reads."""
    np.asarray(samples, dtype="<f4").tofile(path)
