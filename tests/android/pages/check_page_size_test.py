#!/usr/bin/env python3
"""The page check on libraries linked for 16 KB and for 4 KB pages, loose and inside APKs."""
import os
import struct
import subprocess
import sys
import tempfile
import zipfile

checker, lib16, lib4 = sys.argv[1:4]
PAGE = 16 * 1024


def apk(path, entries):
    """entries: (name in the APK, library, stored, aligned); stored ones are padded as zipalign does."""
    with zipfile.ZipFile(path, "w") as z:
        z.writestr("AndroidManifest.xml", b"<manifest/>")
        for name, lib, stored, aligned in entries:
            info = zipfile.ZipInfo(name)
            info.compress_type = zipfile.ZIP_STORED if stored else zipfile.ZIP_DEFLATED
            if stored:
                start = z.fp.tell() + 30 + len(name.encode()) + 4
                pad = (-start) % PAGE if aligned else ((-start) + 8) % PAGE
                info.extra = struct.pack("<HH", 0xD935, pad) + bytes(pad)
            with open(lib, "rb") as f:
                z.writestr(info, f.read())


def run(*files):
    out = subprocess.run([sys.executable, checker, *files], capture_output=True, text=True)
    return out.returncode, out.stdout + out.stderr


# What readelf prints for a 32-bit ARM library whose code segment alone ("R E", a flag with a
# space) is aligned for 4 KB pages.
ARM32_HEADERS = """
Program Headers:
  Type           Offset   VirtAddr   PhysAddr   FileSiz MemSiz  Flg Align
  PHDR           0x000034 0x00000034 0x00000034 0x00100 0x00100 R   0x4
  LOAD           0x000000 0x00000000 0x00000000 0x01234 0x01234 R   0x4000
  LOAD           0x004000 0x00005000 0x00005000 0x02000 0x02000 R E 0x1000
  LOAD           0x008000 0x00009000 0x00009000 0x00100 0x00200 RW  0x4000
"""


def run_with_readelf(headers, tmp, *files):
    fake = os.path.join(tmp, "fake-readelf")
    with open(fake, "w") as f:
        f.write(f"#!{sys.executable}\nprint({headers!r})\n")
    os.chmod(fake, 0o755)
    out = subprocess.run([sys.executable, checker, "--readelf", fake, *files], capture_output=True, text=True)
    return out.returncode, out.stdout + out.stderr


failures = []
with tempfile.TemporaryDirectory() as tmp:
    def made(name, entries):
        path = os.path.join(tmp, name)
        apk(path, entries)
        return path

    not_elf = os.path.join(tmp, "notes.so")
    with open(not_elf, "w") as f:
        f.write("not a library")
    cases = [
        ("16 KB library", [lib16], 0, "aligned to 16 KB or more"),
        ("4 KB library", [lib4], 1, "aligned to 4096 bytes, below 16 KB"),
        ("one bad among good", [lib16, lib4, lib16], 1, "below 16 KB"),
        ("not a library", [not_elf], 2, "notes.so"),
        ("APK, aligned and stored", [made("good.apk", [("lib/arm64-v8a/libmain.so", lib16, True, True),
                                                       ("lib/arm64-v8a/libSDL2.so", lib16, False, False)])],
         0, "aligned to 16 KB or more"),
        ("APK, 4 KB library compressed", [made("lib4.apk", [("lib/arm64-v8a/libSDL2.so", lib4, False, False)])],
         1, "libSDL2.so: LOAD segment aligned to 4096"),
        ("APK, stored off a 16 KB boundary", [made("off.apk", [("lib/x86_64/libmain.so", lib16, True, False)])],
         1, "not on a 16 KB boundary"),
        ("APK without libraries", [made("empty.apk", [])], 2, "no native libraries"),
    ]
    for name, files, status, text in cases:
        got, output = run(*files)
        if got != status or text not in output:
            failures.append(f"{name}: exit {got} (wanted {status}), output:\n{output}")

    got, output = run_with_readelf(ARM32_HEADERS, tmp, lib16)
    if got != 1 or "aligned to 4096 bytes" not in output:
        failures.append(f"32-bit ARM, code segment at 4 KB: exit {got} (wanted 1), output:\n{output}")

for f in failures:
    print("FAIL", f)
sys.exit(1 if failures else 0)
