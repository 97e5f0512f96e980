#!/usr/bin/env python3
"""Synthesises the game's music loop and its effects as small mono WAV files.

    python3 scripts/make-sounds.py [CONTENT_DIR]

Writes CONTENT_DIR/sounds/*.wav (default: the repository's content folder) and the matching
clip records, with their lengths, in CONTENT_DIR/assets/sounds.json. Everything is made from
sine, triangle and noise tones with simple envelopes, so the same script always writes the
same files. Only the Python standard library is used.
"""
import json
import math
import os
import random
import struct
import sys
import wave

RATE = 16000  # samples per second; plenty for short game sounds and keeps the files small


def note(name):
    """Frequency of a note such as "C5" or "F#4"."""
    names = {"C": -9, "C#": -8, "D": -7, "D#": -6, "E": -5, "F": -4, "F#": -3, "G": -2, "G#": -1,
             "A": 0, "A#": 1, "B": 2}
    pitch, octave = name[:-1], int(name[-1])
    return 440.0 * 2 ** ((names[pitch] + 12 * (octave - 4)) / 12)


def envelope(i, n, attack=0.01, release=0.08):
    """Linear attack and release over n samples, so no tone starts or stops with a click."""
    t = i / RATE
    left = (n - i) / RATE
    return min(1.0, t / attack if attack else 1.0, left / release if release else 1.0)


def tone(freq, seconds, volume=0.5, shape="sine", attack=0.01, release=0.08, slide=0.0):
    n = int(seconds * RATE)
    out = []
    phase = 0.0
    for i in range(n):
        f = freq * (1 + slide * i / n)
        phase += 2 * math.pi * f / RATE
        if shape == "sine":
            v = math.sin(phase)
        elif shape == "triangle":
            v = 2 / math.pi * math.asin(math.sin(phase))
        else:  # soft square: a few odd harmonics
            v = math.sin(phase) + math.sin(3 * phase) / 3 + math.sin(5 * phase) / 5
            v *= 0.7
        out.append(v * volume * envelope(i, n, attack, release))
    return out


def mix(*tracks):
    n = max(len(t) for t in tracks)
    return [sum(t[i] for t in tracks if i < len(t)) for i in range(n)]


def join(*parts):
    out = []
    for p in parts:
        out.extend(p)
    return out


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def melody(notes, beat, volume, shape):
    return join(*(tone(note(n), beat * d, volume, shape) if n != "-" else silence(beat * d) for n, d in notes))


def music():
    """Eight seconds of a light jingle that loops cleanly (it starts and ends quiet)."""
    beat = 0.25
    lead = melody([("E5", 1), ("G5", 1), ("C6", 2), ("B5", 1), ("G5", 1), ("A5", 2),
                   ("F5", 1), ("A5", 1), ("D6", 2), ("C6", 1), ("A5", 1), ("B5", 2),
                   ("E5", 1), ("G5", 1), ("C6", 2), ("D6", 1), ("B5", 1), ("C6", 2),
                   ("A5", 1), ("F5", 1), ("G5", 2), ("E5", 2), ("-", 2)], beat, 0.16, "triangle")
    bass_notes = ["C3", "G3", "A3", "E3", "F3", "C3", "G3", "G3"]
    bass = join(*(join(tone(note(b), beat * 2, 0.22, "sine"), tone(note(b) * 1.5, beat * 2, 0.12, "sine"))
                  for b in bass_notes))
    return mix(lead, bass)


def win():
    beat = 0.1
    arp = melody([("C5", 1), ("E5", 1), ("G5", 1), ("C6", 3)], beat, 0.3, "square")
    chord = mix(tone(note("C5"), 0.6, 0.12), tone(note("E5"), 0.6, 0.12), tone(note("G5"), 0.6, 0.12))
    return join(arp, chord)


def lose():
    return join(tone(note("G4"), 0.3, 0.3, "triangle"), tone(note("E4"), 0.3, 0.3, "triangle"),
                tone(note("C4"), 0.6, 0.3, "triangle", slide=-0.12))


def finish():
    return join(tone(note("G5"), 0.12, 0.28, "square"), tone(note("C6"), 0.12, 0.28, "square"),
                tone(note("E6"), 0.12, 0.28, "square"), tone(note("G6"), 0.44, 0.28, "square", release=0.3))


def powder():
    """A soft sprinkling hiss that loops: filtered noise with a gentle ripple."""
    rng = random.Random(7)
    n = RATE  # one second
    out, low = [], 0.0
    for i in range(n):
        low += 0.18 * (rng.uniform(-1, 1) - low)
        ripple = 0.75 + 0.25 * math.sin(2 * math.pi * 6 * i / n)
        out.append(low * 0.5 * ripple)
    return out


def pop():
    return tone(520, 0.12, 0.5, "sine", attack=0.002, release=0.09, slide=1.2)


def ordered():
    """A bright rising two-note chime: the piece was on the order."""
    return join(tone(note("E6"), 0.07, 0.22, "sine", attack=0.003, release=0.05),
                tone(note("B6"), 0.16, 0.22, "sine", attack=0.003, release=0.12))


def wrong():
    """A short low buzz that drops: the piece was not on the order (or is a bad one)."""
    return tone(note("D3"), 0.22, 0.3, "square", attack=0.004, release=0.1, slide=-0.25)


def write_wav(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32767)) for s in samples))


CLIPS = [("MusicLoop", "music.wav", music), ("WinSound", "win.wav", win), ("LoseSound", "lose.wav", lose),
         ("FinishSound", "finish.wav", finish), ("PowderSound", "powder.wav", powder), ("PopSound", "pop.wav", pop),
         ("OrderedSound", "ordered.wav", ordered), ("WrongSound", "wrong.wav", wrong)]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    content = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "content")
    os.makedirs(os.path.join(content, "sounds"), exist_ok=True)
    records = []
    for name, file, make in CLIPS:
        samples = make()
        write_wav(os.path.join(content, "sounds", file), samples)
        records.append({"name": name, "kind": "AudioClip",
                        "settings": {"path": "sounds/" + file, "length": round(len(samples) / RATE, 3)}})
    with open(os.path.join(content, "assets", "sounds.json"), "w") as fh:
        fh.write("{\n  \"assets\": [\n")
        fh.write(",\n".join("    " + json.dumps(r) for r in records))
        fh.write("\n  ]\n}\n")


if __name__ == "__main__":
    main()
