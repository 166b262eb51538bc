#!/usr/bin/env python3
"""Fixtures of the sound tests.

  write_sound_pack.py ogg OUT RATE CHANNELS FRAMES
      an OGG Vorbis file (oggenc) of a tone, from a WAVE file written by Python's wave module
  write_sound_pack.py tar OUT NAME=FILE ... [link:NAME=TARGET] [hard:NAME=TARGET]
      a gzip-compressed tar archive holding FILE under the stored NAME, and symbolic or hard
      links named NAME pointing at TARGET
  write_sound_pack.py wav FILE
      prints "channels rate width frames" of a WAVE file as Python's wave module reads it
"""
import io
import math
import os
import struct
import subprocess
import sys
import tarfile
import tempfile
import wave


def ogg(out, rate, channels, frames):
    with tempfile.TemporaryDirectory() as d:
        pcm = os.path.join(d, "tone.wav")
        with wave.open(pcm, "wb") as w:
            w.setnchannels(channels)
            w.setsampwidth(2)
            w.setframerate(rate)
            samples = bytearray()
            for i in range(frames):
                v = int(12000 * math.sin(2 * math.pi * 440 * i / rate))
                for _ in range(channels):
                    samples += struct.pack("<h", v)
            w.writeframes(bytes(samples))
        subprocess.run(["oggenc", "-Q", "-q", "2", "-o", out, pcm], check=True)


def tar(out, members):
    with tarfile.open(out, "w:gz") as t:
        for m in members:
            kind = tarfile.REGTYPE
            if m.startswith("link:"):
                kind, m = tarfile.SYMTYPE, m[5:]
            elif m.startswith("hard:"):
                kind, m = tarfile.LNKTYPE, m[5:]
            name, source = m.split("=", 1)
            info = tarfile.TarInfo(name)
            if kind == tarfile.REGTYPE:
                with open(source, "rb") as f:
                    data = f.read()
                info.size = len(data)
                t.addfile(info, io.BytesIO(data))
            else:
                info.type = kind
                info.linkname = source
                t.addfile(info)


def main():
    what = sys.argv[1]
    if what == "ogg":
        ogg(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5]))
    elif what == "tar":
        tar(sys.argv[2], sys.argv[3:])
    elif what == "wav":
        with wave.open(sys.argv[2], "rb") as w:
            print(w.getnchannels(), w.getframerate(), w.getsampwidth(), w.getnframes())


if __name__ == "__main__":
    main()
