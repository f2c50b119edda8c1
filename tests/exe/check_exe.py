"""Reads the built Vistrel.exe with an independent PE reader (pefile) and
checks what Windows takes from its headers: the loader's security flags and
the libraries it needs.

usage: check_exe.py VISTREL_EXE"""

import sys

import pefile

SYSTEM_DLLS = {"kernel32.dll", "user32.dll", "gdi32.dll", "shell32.dll", "ole32.dll", "msvcrt.dll",
               "advapi32.dll", "comdlg32.dll", "shlwapi.dll"}
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


pe = pefile.PE(sys.argv[1])

# Randomised 64-bit addresses (with the relocations that need), no code run
# from data pages, and Terminal-Server aware.
flags = pe.OPTIONAL_HEADER.DllCharacteristics
for name in ("IMAGE_DLLCHARACTERISTICS_DYNAMIC_BASE", "IMAGE_DLLCHARACTERISTICS_HIGH_ENTROPY_VA",
             "IMAGE_DLLCHARACTERISTICS_NX_COMPAT", "IMAGE_DLLCHARACTERISTICS_TERMINAL_SERVER_AWARE"):
    check(flags & pefile.DLL_CHARACTERISTICS[name], "%s is not set (0x%04x)" % (name, flags))
check(hasattr(pe, "DIRECTORY_ENTRY_BASERELOC") and pe.DIRECTORY_ENTRY_BASERELOC, "no base relocations")

# Nothing but the system's own libraries.
imports = {e.dll.decode().lower() for e in pe.DIRECTORY_ENTRY_IMPORT}
check(imports <= SYSTEM_DLLS, "needs libraries beside the system's: %s" % sorted(imports - SYSTEM_DLLS))

for f in failures:
    print("FAIL: " + f, file=sys.stderr)
if failures:
    sys.exit(1)
print("check_exe: ok")
