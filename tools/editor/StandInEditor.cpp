// A stand-in for Paint where Wine has none: shows the BMP named on its
// command line in a window of the picture's size, ends on Escape or its close
// box, and appends its exact command line to the file named by
// VISTREL_EDITOR_LOG, when set, so that tests can see how it was started.
// For tests and benchmarks that run many captures, VISTREL_EDITOR_STAMP names
// a file that gets the performance counter at start, and VISTREL_EDITOR_QUIT
// makes it end at once instead of opening a window.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

HBITMAP g_bitmap = nullptr;

LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = ::BeginPaint(hwnd, &ps);
        if (g_bitmap) {
            HDC mem = ::CreateCompatibleDC(dc);
            HGDIOBJ old = ::SelectObject(mem, g_bitmap);
            BITMAP bm;
            ::GetObjectA(g_bitmap, sizeof bm, &bm);
            ::BitBlt(dc, 0, 0, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
            ::SelectObject(mem, old);
            ::DeleteDC(mem);
        }
        ::EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_KEYDOWN:
        if (wp == VK_ESCAPE)
            ::DestroyWindow(hwnd);
        return 0;
    case WM_DESTROY:
        ::PostQuitMessage(0);
        return 0;
    }
    return ::DefWindowProcA(hwnd, msg, wp, lp);
}

// The file named in the command line: the text between the first pair of
// double quotes, or the whole line trimmed.
std::string FileArgument(const char* line)
{
    std::string s(line);
    const size_t q = s.find('"');
    if (q != std::string::npos) {
        const size_t e = s.find('"', q + 1);
        return s.substr(q + 1, e == std::string::npos ? std::string::npos : e - q - 1);
    }
    const size_t b = s.find_first_not_of(' ');
    return b == std::string::npos ? std::string() : s.substr(b);
}

// Writes text to the file that an environment variable names, if it names one.
void WriteToNamedFile(const char* variable, const char* mode, const std::string& text)
{
    char path[MAX_PATH];
    const DWORD n = ::GetEnvironmentVariableA(variable, path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH)
        return;
    if (FILE* f = std::fopen(path, mode)) {
        std::fputs(text.c_str(), f);
        std::fclose(f);
    }
}

}  // namespace

int WINAPI WinMain(HINSTANCE hInst, HINSTANCE, LPSTR, int nShow)
{
    LARGE_INTEGER started;
    ::QueryPerformanceCounter(&started);
    const char* line = ::GetCommandLineA();
    WriteToNamedFile("VISTREL_EDITOR_LOG", "ab", "[" + std::string(line) + "]\n");
    WriteToNamedFile("VISTREL_EDITOR_STAMP", "wb", std::to_string(started.QuadPart) + "\n");
    if (::GetEnvironmentVariableA("VISTREL_EDITOR_QUIT", nullptr, 0) > 0)
        return 0;

    const std::string file = FileArgument(line);
    g_bitmap = static_cast<HBITMAP>(::LoadImageA(nullptr, file.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    int w = 320, h = 200;
    if (g_bitmap) {
        BITMAP bm;
        ::GetObjectA(g_bitmap, sizeof bm, &bm);
        w = bm.bmWidth;
        h = bm.bmHeight;
    }

    WNDCLASSA wc{};
    wc.lpfnWndProc = WndProc;
    wc.hInstance = hInst;
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = "VistrelStandInEditor";
    ::RegisterClassA(&wc);
    RECT r{0, 0, w, h};
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
    ::AdjustWindowRect(&r, style, FALSE);
    const std::string title = "Editor - " + file;
    HWND hwnd = ::CreateWindowA(wc.lpszClassName, title.c_str(), style, CW_USEDEFAULT, CW_USEDEFAULT,
                                r.right - r.left, r.bottom - r.top, nullptr, nullptr, hInst, nullptr);
    ::ShowWindow(hwnd, nShow);
    MSG msg;
    while (::GetMessageA(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    if (g_bitmap)
        ::DeleteObject(g_bitmap);
    return 0;
}
