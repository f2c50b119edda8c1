/*
 * Outside Windows, routes MessageBoxA through a replaceable handler that by default prints the
 * caption and text to stderr, and reports that no window is active.
 */
#include "NativeUser32.h"

#ifndef _WIN32
#include <cstdio>

namespace {
int PrintMessageBox(HWND, LPCSTR lpText, LPCSTR lpCaption, UINT)
{
    std::fprintf(stderr, "[%s] %s\n", lpCaption ? lpCaption : "", lpText ? lpText : "");
    return IDOK;
}
MessageBoxHandler g_handler = PrintMessageBox;
}  // namespace

HWND GetActiveWindow() { return nullptr; }

int MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType)
{
    return g_handler(hWnd, lpText, lpCaption, uType);
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler)
{
    MessageBoxHandler previous = g_handler;
    // A null handler restores the printing default, so g_handler is never null.
    g_handler = handler ? handler : PrintMessageBox;
    return previous;
}
#endif
