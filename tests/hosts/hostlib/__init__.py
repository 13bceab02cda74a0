"""Helpers for the host tests: WAV files, test signals, measurements, saved
plug-in state, lilv queries and the headless Ardour driver."""
