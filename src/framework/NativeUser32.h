// The native build has no window system. The few user-interface calls that
// portable code makes land here: message boxes go to a handler that tests can
// replace (the default prints to stderr and answers OK).
#pragma once

#include "WinTypes.h"

#ifndef _WIN32
#define IDOK 1

HWND GetActiveWindow();
int MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType);

using MessageBoxHandler = int (*)(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType);
// Installs a handler and returns the previous one.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);
#endif
