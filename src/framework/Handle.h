// Owners of the system's handles and COM interfaces that the program holds:
// each gives back what it holds once, in its destructor, and is never
// copied. (GDI objects have their own owners, in Gdi.h.)
#pragma once

#include "WinTypes.h"

// A handle that Traits::Close gives back; null when empty.
template <typename H, typename Traits>
class CHandleOwner {
public:
    CHandleOwner() = default;
    explicit CHandleOwner(H h) : m_h(h) {}
    ~CHandleOwner() { Reset(); }
    CHandleOwner(const CHandleOwner&) = delete;
    CHandleOwner& operator=(const CHandleOwner&) = delete;

    operator H() const { return m_h; }
    // Gives back what is held, and holds h instead; given what it holds, it
    // keeps it.
    void Reset(H h = nullptr)
    {
        if (m_h && m_h != h)
            Traits::Close(m_h);
        m_h = h;
    }

private:
    H m_h = nullptr;
};

#ifdef _WIN32
struct KernelHandleTraits {
    static void Close(HANDLE h) { ::CloseHandle(h); }
};
struct IconTraits {
    static void Close(HICON h) { ::DestroyIcon(h); }
};
struct WindowTraits {
    static void Close(HWND h) { ::DestroyWindow(h); }
};

// A process, a thread or another kernel object.
using CKernelHandle = CHandleOwner<HANDLE, KernelHandleTraits>;
// An icon the program loaded for itself (not a shared one, which the system
// owns).
using CIconHandle = CHandleOwner<HICON, IconTraits>;
// A window the program made outside the class library (a small popup of
// its own). Where its owner took it down first, destroying it again only
// fails.
using CWindowHandle = CHandleOwner<HWND, WindowTraits>;

// One reference to a COM interface, released once.
template <typename I>
class CInterfacePtr {
public:
    CInterfacePtr() = default;
    ~CInterfacePtr() { Reset(); }
    CInterfacePtr(const CInterfacePtr&) = delete;
    CInterfacePtr& operator=(const CInterfacePtr&) = delete;

    I* operator->() const { return m_p; }
    operator I*() const { return m_p; }
    // Where a call that hands out a reference puts it; what was held before
    // is released first.
    I** Receive()
    {
        Reset();
        return &m_p;
    }
    void Reset()
    {
        if (m_p)
            m_p->Release();
        m_p = nullptr;
    }

private:
    I* m_p = nullptr;
};
#endif
