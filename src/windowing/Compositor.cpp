/*
 * Loads dwmapi.dll on first call and returns that same handle ever after.
 */
#include "Compositor.h"

HMODULE CompositorLibrary()
{
    static const HMODULE hDwm = LoadSystemLibrary(L"dwmapi.dll");
    return hDwm;
}
