// How many GDI objects and kernel handles a process holds. Where
// GetGuiResources and GetProcessHandleCount answer (Windows), they are used;
// Wine leaves both unimplemented, so there the GDI objects are counted in the
// process's GDI handle table and the handles in the system's handle list.
#pragma once

#include <windows.h>
#include <winternl.h>

#include <vector>

namespace process_counts {

// One entry of the GDI handle table that the PEB points to.
struct GdiTableEntry {
    ULONG64 object;
    USHORT processId;  // 0 where the table is the process's own
    USHORT count;
    USHORT unique;
    UCHAR type;
    UCHAR flags;
    ULONG64 user;
};

// Counts this process's GDI objects.
inline long GdiObjects()
{
    if (const DWORD n = ::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS))
        return static_cast<long>(n);
    PROCESS_BASIC_INFORMATION info{};
    if (::NtQueryInformationProcess(::GetCurrentProcess(), ProcessBasicInformation, &info, sizeof info, nullptr) < 0)
        return -1;
    const PEB* peb = info.PebBaseAddress;
    const auto* table = *reinterpret_cast<const GdiTableEntry* const*>(
        reinterpret_cast<const BYTE*>(peb) + 0xF8);  // GdiSharedHandleTable
    if (!table)
        return -1;
    const USHORT self = static_cast<USHORT>(::GetCurrentProcessId());
    long n = 0;
    for (int i = 0; i < 0x10000; ++i)
        if (table[i].type && (table[i].processId == 0 || table[i].processId == self))
            ++n;
    return n;
}

// Counts the kernel handles of process pid.
inline long Handles(DWORD pid)
{
    if (HANDLE h = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid)) {
        DWORD n = 0;
        const BOOL ok = ::GetProcessHandleCount(h, &n);
        ::CloseHandle(h);
        if (ok && n)
            return static_cast<long>(n);
    }
    struct Entry {
        USHORT processId, backTrace;
        UCHAR type, flags;
        USHORT handle;
        PVOID object;
        ACCESS_MASK access;
    };
    std::vector<BYTE> buf(1 << 20);
    for (;;) {
        ULONG len = 0;
        const NTSTATUS s = ::NtQuerySystemInformation(static_cast<SYSTEM_INFORMATION_CLASS>(16), buf.data(),
                                                      static_cast<ULONG>(buf.size()), &len);
        if (s == static_cast<NTSTATUS>(0xC0000004L)) {  // buffer too small
            buf.resize(buf.size() * 2);
            continue;
        }
        if (s < 0)
            return -1;
        break;
    }
    const ULONG count = *reinterpret_cast<const ULONG*>(buf.data());
    const auto* entries = reinterpret_cast<const Entry*>(buf.data() + sizeof(ULONG_PTR));
    long n = 0;
    for (ULONG i = 0; i < count; ++i)
        if (entries[i].processId == static_cast<USHORT>(pid))
            ++n;
    return n;
}

}  // namespace process_counts
