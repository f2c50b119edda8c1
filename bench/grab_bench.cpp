// CaptureToFile of the whole screen against the same platform calls made raw
// (one block transfer, GetDIBits into one buffer, one write), in one run.
// Prints one row of the size table: milliseconds, nanoseconds a pixel and
// the ratio. usage: grab_bench [RUNS [FOLDER [header]]] (the folder ends with
// a backslash; the temporary folder by default)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Timing.h"
#include "imaging/ScreenShot.h"

namespace {

void RawGrab(int w, int h, const char* path)
{
    HDC screen = ::GetWindowDC(::GetDesktopWindow());
    HDC mem = ::CreateCompatibleDC(screen);
    HBITMAP bmp = ::CreateCompatibleBitmap(screen, w, h);
    HGDIOBJ old = ::SelectObject(mem, bmp);
    ::BitBlt(mem, 0, 0, w, h, screen, 0, 0, SRCCOPY);
    ::SelectObject(mem, old);
    BITMAPINFOHEADER bi{sizeof bi, w, h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    std::vector<BYTE> block(sizeof bi + size_t{4} * w * h);
    std::copy_n(reinterpret_cast<BYTE*>(&bi), sizeof bi, block.begin());
    ::GetDIBits(screen, bmp, 0, h, block.data() + sizeof bi, reinterpret_cast<BITMAPINFO*>(block.data()),
                DIB_RGB_COLORS);
    BITMAPFILEHEADER bfh{0x4D42, static_cast<DWORD>(sizeof bfh + block.size()), 0, 0, sizeof bfh + sizeof bi};
    HANDLE f = ::CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD n;
    ::WriteFile(f, &bfh, sizeof bfh, &n, nullptr);
    ::WriteFile(f, block.data(), static_cast<DWORD>(block.size()), &n, nullptr);
    ::CloseHandle(f);
    ::DeleteObject(bmp);
    ::DeleteDC(mem);
    ::ReleaseDC(::GetDesktopWindow(), screen);
}

}  // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::atoi(argv[1]) : 21;
    if (argc > 3 && std::strcmp(argv[3], "header") == 0)
        std::printf("%-10s %14s %8s %12s %8s %7s\n", "screen", "CaptureToFile", "ns/px", "raw calls", "ns/px", "ratio");
    const int w = ::GetSystemMetrics(SM_CXSCREEN), h = ::GetSystemMetrics(SM_CYSCREEN);
    char temp[MAX_PATH];
    ::GetTempPathA(MAX_PATH, temp);
    const char* dir = argc > 2 ? argv[2] : temp;
    const std::string a = std::string(dir) + "bench-capture.bmp", b = std::string(dir) + "bench-raw.bmp";

    const auto [capture, raw] = TimePair(
        runs,
        [&] {
            CScreenShot shot;
            shot.m_rcCapture = {0, 0, w, h};
            shot.CaptureToFile(CString(a.c_str()), FALSE);
        },
        [&] { RawGrab(w, h, b.c_str()); });
    const double px = double(w) * h;
    std::printf("%4dx%-5d %11.2f ms %8.2f %9.2f ms %8.2f %7.3f\n", w, h, capture * 1e3, capture * 1e9 / px,
                raw * 1e3, raw * 1e9 / px, capture / raw);
    ::DeleteFileA(a.c_str());
    ::DeleteFileA(b.c_str());
    return 0;
}
