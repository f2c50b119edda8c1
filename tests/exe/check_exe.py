"""Reads the built Vistrel.exe with an independent PE reader (pefile) and
checks what Windows takes from its headers and resources: the loader's
security flags, the libraries and functions it imports, the application
manifest and the version that Explorer shows; and, from the linker's map,
that every library linked into it has its notice in
THIRD-PARTY-NOTICES.txt.

usage: check_exe.py VISTREL_EXE LINK_MAP NOTICES"""

import os
import re
import sys
import xml.etree.ElementTree as ET

import pefile

SYSTEM_DLLS = {"kernel32.dll", "user32.dll", "gdi32.dll", "shell32.dll", "ole32.dll", "msvcrt.dll",
               "advapi32.dll", "comdlg32.dll", "shlwapi.dll", "imm32.dll"}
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

# Exactly these functions, each imported on purpose: what the program calls,
# and what the C and C++ run-times it is linked with call (their start-up,
# exception unwinding, thread-local storage, locks and stdio). Nothing that
# reaches into other threads or processes or sets the clock, as the posix
# thread model's run-time did (SuspendThread, Get/SetThreadContext,
# ResumeThread, OpenProcess, DuplicateHandle, SetSystemTime). A new import
# is added here, with the change that needs it.
ALLOWED_IMPORTS = {
    "advapi32.dll": "RegGetValueW",
    "gdi32.dll": "BitBlt CreateCompatibleBitmap CreateCompatibleDC CreateFontIndirectW CreatePalette CreatePen "
                 "CreateSolidBrush DeleteDC DeleteObject Ellipse GetDIBits GetDeviceCaps GetObjectW GetStockObject "
                 "GetSystemPaletteEntries GetTextExtentPoint32W LineTo MoveToEx PatBlt RealizePalette SelectObject "
                 "SelectPalette SetBkMode SetTextColor CreateDIBSection GdiFlush CombineRgn CreateRectRgn",
    "comdlg32.dll": "GetSaveFileNameW",
    "imm32.dll": "ImmAssociateContext",
    "kernel32.dll":
        # The program's.
        "CloseHandle CreateFileW CreateProcessW DeleteFileW FindClose FindFirstFileExW FindNextFileW "
        "FlushFileBuffers FreeLibrary GetCurrentProcessId GetCurrentThreadId GetFileAttributesW GetLastError GetModuleFileNameW GetModuleHandleW GetProcAddress "
        "GetSystemDirectoryW GetTickCount64 GetWindowsDirectoryW GlobalAlloc GlobalFree GlobalHandle GlobalLock GlobalReAlloc GlobalSize "
        "GlobalUnlock LoadLibraryExW "
        "GetFileInformationByHandleEx GetLocalTime lstrcmpiW MultiByteToWideChar QueryPerformanceCounter QueryPerformanceFrequency "
        "SetFileInformationByHandle Sleep VerSetConditionMask VerifyVersionInfoW WideCharToMultiByte WriteFile "
        # The run-times'.
        "CreateSemaphoreW DeleteCriticalSection EnterCriticalSection GetStartupInfoA InitializeCriticalSection "
        "IsDBCSLeadByteEx LeaveCriticalSection LoadLibraryW RaiseException ReleaseSemaphore RtlCaptureContext "
        "RtlLookupFunctionEntry RtlUnwindEx RtlVirtualUnwind SetLastError SetUnhandledExceptionFilter TlsAlloc "
        "TlsFree TlsGetValue TlsSetValue VirtualProtect VirtualQuery WaitForSingleObject __C_specific_handler",
    "msvcrt.dll": "___lc_codepage_func ___mb_cur_max_func __doserrno __getmainargs __initenv __iob_func "
                  "__set_app_type __setusermatherr _acmdln _amsg_exit _cexit _close _commode _errno _fdopen _fileno "
                  "_fmode _get_osfhandle _initterm _lock _onexit _open_osfhandle _read _setjmp _unlock abort calloc "
                  "exit fclose ferror fflush fprintf fputc free fwrite getc getenv islower isspace isupper isxdigit "
                  "localeconv longjmp malloc memchr memcmp memcpy memmove memset realloc setvbuf signal strcmp "
                  "strerror strlen strncmp strncpy strtol strtoul tolower ungetc vfprintf wcslen",
    "ole32.dll": "CoTaskMemFree",
    "shell32.dll": "SHGetDesktopFolder SHGetFolderPathW SHGetMalloc SHGetSpecialFolderLocation",
    "user32.dll": "AppendMenuW BeginPaint CallNextHookEx CallWindowProcW ClientToScreen CloseClipboard "
                  "CreateDialogParamW CreateWindowExW EmptyClipboard EnableMenuItem KillTimer "
                  "LoadCursorW MonitorFromPoint OpenClipboard RegisterClassW "
                  "SetClipboardData SetTimer GetForegroundWindow GetLastActivePopup IsWindow SetForegroundWindow "
                  "SystemParametersInfoW UpdateLayeredWindow WindowFromPoint "
                  "EnumChildWindows EqualRect GetParent MapWindowPoints RegisterHotKey SetWindowRgn UnregisterHotKey "
                  "DefWindowProcW DestroyIcon DestroyWindow DispatchMessageW DrawIcon DrawTextW EnableWindow "
                  "EndPaint EnumDisplayMonitors EnumWindows FillRect GetActiveWindow GetAncestor GetClassNameW GetClientRect GetDC GetDesktopWindow "
                  "GetDlgItem GetKeyState GetMessageW GetMonitorInfoW GetShellWindow GetSystemMenu GetSystemMetrics GetWindow GetWindowDC "
                  "GetWindowLongW GetWindowRect GetWindowThreadProcessId InvalidateRect IsDialogMessageW IsIconic "
                  "IsWindowEnabled IsWindowVisible LoadIconW LoadImageW LoadStringW MessageBoxW MoveWindow "
                  "MsgWaitForMultipleObjectsEx PeekMessageW PostMessageW PtInRect IntersectRect PostQuitMessage ReleaseDC "
                  "SendMessageW SetWindowDisplayAffinity SetWindowLongPtrW SetWindowLongW SetWindowPos "
                  "SetWindowsHookExW SetWindowTextW ShowWindow TranslateMessage UnhookWindowsHookEx UpdateWindow",
}
imported = {(e.dll.decode().lower(), i.name.decode() if i.name else "#%d" % i.ordinal)
            for e in pe.DIRECTORY_ENTRY_IMPORT for i in e.imports}
allowed = {(dll, name) for dll, names in ALLOWED_IMPORTS.items() for name in names.split()}
check(imported <= allowed, "imports not on the list: %s" % sorted(imported - allowed))
check(allowed <= imported, "on the list but no longer imported: %s" % sorted(allowed - imported))

# The application manifest (resource type 24, id 1): per-monitor DPI aware,
# version 2 where the system has it; Windows 7 to 11; nothing that changes
# the windows' look (no common-controls 6 dependency).
manifests = [e for e in pe.DIRECTORY_ENTRY_RESOURCE.entries if e.id == 24]
check(len(manifests) == 1 and [e.id for e in manifests[0].directory.entries] == [1], "no manifest with id 1")
if manifests:
    data = manifests[0].directory.entries[0].directory.entries[0].data.struct
    root = ET.fromstring(pe.get_data(data.OffsetToData, data.Size))
    ns = {"v1": "urn:schemas-microsoft-com:asm.v1", "v3": "urn:schemas-microsoft-com:asm.v3",
          "c": "urn:schemas-microsoft-com:compatibility.v1",
          "ws05": "http://schemas.microsoft.com/SMI/2005/WindowsSettings",
          "ws16": "http://schemas.microsoft.com/SMI/2016/WindowsSettings"}
    settings = "v3:application/v3:windowsSettings/"
    aware = root.findtext(settings + "ws05:dpiAware", namespaces=ns)
    awareness = root.findtext(settings + "ws16:dpiAwareness", namespaces=ns)
    check(aware == "true/pm", "dpiAware is %r" % aware)
    check(awareness == "PerMonitorV2, PerMonitor", "dpiAwareness is %r" % awareness)
    systems = {e.get("Id") for e in root.findall("c:compatibility/c:application/c:supportedOS", ns)}
    check(systems == {"{35138b9a-5d96-4fbd-8e2d-a2440225f93a}", "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",
                      "{1f676c76-80e1-4239-95bb-83d0f6d0da78}", "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"},
          "supported systems %s" % sorted(systems))
    check(root.find("v1:dependency", ns) is None, "the manifest names a dependency")

# The version resource, in Japanese (1041) with its code page (932).
strings, translations = {}, []
for info in getattr(pe, "FileInfo", []):
    for entry in info:
        for table in getattr(entry, "StringTable", []):
            if table.LangID.lower() == b"041103a4":
                strings = {k.decode(): v.decode() for k, v in table.entries.items()}
        for var in getattr(entry, "Var", []):
            translations.append(var.entry.get(b"Translation"))
check(strings == {"CompanyName": "Vistrel 開発チーム", "FileDescription": "Vistrel 画面キャプチャ",
                  "FileVersion": "1.0.0.0", "InternalName": "Vistrel", "LegalCopyright": "(C) 2026 Vistrel 開発チーム",
                  "OriginalFilename": "Vistrel.exe", "ProductName": "Vistrel", "ProductVersion": "1.0.0.0"},
      "version strings %s" % strings)
check(translations == ["0x0411 0x03a4"], "translations %s" % translations)
fixed = pe.VS_FIXEDFILEINFO[0] if hasattr(pe, "VS_FIXEDFILEINFO") else None
check(fixed is not None and (fixed.FileVersionMS, fixed.FileVersionLS, fixed.ProductVersionMS,
                             fixed.ProductVersionLS) == (0x10000, 0, 0x10000, 0), "fixed version numbers")

# Nothing of the build in the file: no link time, no symbols.
check(pe.FILE_HEADER.TimeDateStamp == 0, "link time %d in the header" % pe.FILE_HEADER.TimeDateStamp)
check(pe.FILE_HEADER.NumberOfSymbols == 0, "%d symbols" % pe.FILE_HEADER.NumberOfSymbols)
check(not any(s.Name.startswith(b".debug") for s in pe.sections), "debug sections")

# Every archive or object from outside the program that gives the exe code
# or data is named in the notices; the system DLLs' import libraries only
# call into Windows.
IMPORT_LIBRARIES = {"lib%s.a" % d.split(".")[0] for d in SYSTEM_DLLS} - {"libmsvcrt.a"}
linked = set()
with open(sys.argv[2], encoding="utf-8", errors="replace") as f:
    for m in re.finditer(r"^ \.\S+\s+0x[0-9a-f]+\s+0x([0-9a-f]+) (/\S+?\.(?:a|o))(?:\(|$)", f.read(), re.M):
        if int(m.group(1), 16) and not m.group(2).startswith(os.path.dirname(os.path.abspath(sys.argv[2]))):
            linked.add(os.path.basename(m.group(2)))
linked -= IMPORT_LIBRARIES
linked = {name for name in linked if not name.startswith("libvistrel_")}
notices = open(sys.argv[3], encoding="utf-8").read()
check(linked, "nothing found linked in the map")
check(all(name in notices for name in linked),
      "linked, without a notice: %s" % sorted(name for name in linked if name not in notices))
# And no notice for a library that is no longer linked in: the archives a
# section's heading names.
named = {name for heading in re.findall(r"^\d+\. .*(?:\n   .*)*", notices, re.M)
         for group in re.findall(r"\(([^)]*\.(?:a|o)[^)]*)\)", heading) for name in re.split(r"[,\s]+", group)
         if name.endswith((".a", ".o"))}
check(named, "no library named in the notices' headings")
check(named <= linked | IMPORT_LIBRARIES | {"libmsvcrt.a"},
      "a notice for what is not linked: %s" % sorted(named - linked - IMPORT_LIBRARIES))

for f in failures:
    print("FAIL: " + f, file=sys.stderr)
if failures:
    sys.exit(1)
print("check_exe: ok")
