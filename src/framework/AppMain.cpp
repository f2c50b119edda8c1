/*
 * Hands the program's entry to the framework's AfxWinMain, passing only the instance handle.
 */
#include "WinApp.h"

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR, int)
{
    return AfxWinMain(hInstance);
}
