// CaptureToFile of the whole 1920x1080 screen against the same platform
// calls made raw (one block transfer, GetDIBits into one buffer, one write).
// Prints both medians and their ratio.
#include <chrono>
#include <cstdio>
#include <cstdlib>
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
    const int runs = argc > 1 ? std::atoi(argv[1]) : 25;
    const int w = ::GetSystemMetrics(SM_CXSCREEN), h = ::GetSystemMetrics(SM_CYSCREEN);
    char dir[MAX_PATH];
    ::GetTempPathA(MAX_PATH, dir);
    const std::string a = std::string(dir) + "bench-capture.bmp", b = std::string(dir) + "bench-raw.bmp";

    std::vector<double> capture, raw;
    for (int i = 0; i < runs; ++i) {
        auto t = std::chrono::steady_clock::now();
        CScreenShot shot;
        shot.m_rcCapture = {0, 0, w, h};
        shot.CaptureToFile(a.c_str(), FALSE);
        capture.push_back(SecondsSince(t));
        t = std::chrono::steady_clock::now();
        RawGrab(w, h, b.c_str());
        raw.push_back(SecondsSince(t));
    }
    std::printf("screen %dx%d, %d runs\n", w, h, runs);
    PrintComparison("CaptureToFile", Median(capture), "raw calls", Median(raw), 1.10);
    ::DeleteFileA(a.c_str());
    ::DeleteFileA(b.c_str());
    return 0;
}
