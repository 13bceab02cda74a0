"""Lamentine's saved state as hosts store it.

The plug-in saves an XML element whose attributes are its parameters (spaces
in a name become underscores) inside JUCE's binary wrapper: the magic
"VC2!", a 32-bit little-endian length, the XML text and a NUL. Ardour keeps
that blob inside a VST3 state chunk (standard base64 in the session file), and
JUCE's LV2 wrapper stores it as a string property in JUCE's own base64
dialect ("<byte count>.<characters>", least significant bits first).
"""
import base64
import re
import xml.etree.ElementTree as ET

MAGIC = b"VC2!"
JUCE_BASE64 = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+"


def juce_base64_decode(text):
    count, dot, chars = text.partition(".")
    if not dot:
        raise ValueError("not JUCE base64: no byte count")
    count = int(count)
    value = 0
    for i, c in enumerate(chars):
        value |= JUCE_BASE64.index(c) << (6 * i)
    return (value & ((1 << (8 * count)) - 1)).to_bytes(count, "little")


def juce_blob(data):
    """The JUCE state blob (magic, length, XML) inside what a host stored."""
    at = data.find(MAGIC)
    if at < 0:
        raise ValueError("no JUCE state (VC2!) in the blob")
    size = int.from_bytes(data[at + 4:at + 8], "little")
    return data[at:at + 8 + size]


def xml_from_blob(data):
    """The XML text inside a JUCE state blob, wherever the host put the blob."""
    return juce_blob(data)[8:].rstrip(b"\0").decode("utf-8")


def parameters_from_xml(text):
    """{parameter name: float} from the state XML, with the root's tag."""
    root = ET.fromstring(text)
    return root.tag, {k.replace("_", " "): float(v) for k, v in root.attrib.items()}


def blob_from_vst3_chunk(chunk_base64):
    return juce_blob(base64.b64decode(chunk_base64))


def blob_from_lv2_state_ttl(text):
    m = re.search(r':StateString>\s+"([^"]+)"', text)
    if not m:
        raise ValueError("no StateString property in the LV2 state")
    return juce_blob(juce_base64_decode(m.group(1)))


def blob_from_values(values):
    """A state blob of the plug-in's own kind holding {parameter: value}, as
    the renderer's --state reads it ("Voice Count" as a whole number)."""
    attributes = " ".join(f'{name.replace(" ", "_")}="{int(round(v)) if name == "Voice Count" else repr(float(v))}"'
                          for name, v in values.items())
    text = f'<?xml version="1.0" encoding="UTF-8"?>\n\n<Moist_XML {attributes}/>\n'.encode() + b"\0"
    return MAGIC + len(text).to_bytes(4, "little") + text
