// A stand-in for Paint where Wine has none: shows the BMP named on its
// command line in a window of the picture's size and ends on Escape or its
// close box. When VISTREL_EDITOR_LOG names a file, each start appends one
// UTF-8 line to it, "[<command line>]<TAB><this program's path>", so that
// tests can see how, and which copy of it, was started. For tests and
// benchmarks that run many captures, VISTREL_EDITOR_STAMP names a file that
// gets the performance counter at start, and VISTREL_EDITOR_QUIT makes it end
// at once instead of opening a window.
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
            ::GetObjectW(g_bitmap, sizeof bm, &bm);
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
    return ::DefWindowProcW(hwnd, msg, wp, lp);
}

// The file named in the command line: the text between the first pair of
// double quotes, or the whole line trimmed.
std::wstring FileArgument(const std::wstring& s)
{
    const size_t q = s.find(L'"');
    if (q != std::wstring::npos) {
        const size_t e = s.find(L'"', q + 1);
        return s.substr(q + 1, e == std::wstring::npos ? std::wstring::npos : e - q - 1);
    }
    const size_t b = s.find_first_not_of(L' ');
    return b == std::wstring::npos ? std::wstring() : s.substr(b);
}

std::string Utf8(const std::wstring& text)
{
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0,
                                        nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), out.data(), n, nullptr,
                          nullptr);
    return out;
}

// Writes text to the file that an environment variable names, if it names one.
void WriteToNamedFile(const wchar_t* variable, const wchar_t* mode, const std::string& text)
{
    wchar_t path[MAX_PATH];
    const DWORD n = ::GetEnvironmentVariableW(variable, path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH)
        return;
    if (FILE* f = ::_wfopen(path, mode)) {
        std::fputs(text.c_str(), f);
        std::fclose(f);
    }
}

}  // namespace

int WINAPI WinMain(HINSTANCE hInst, HINSTANCE, LPSTR, int nShow)
{
    LARGE_INTEGER started;
    ::QueryPerformanceCounter(&started);
    const std::wstring line = ::GetCommandLineW();
    wchar_t self[MAX_PATH] = L"";
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    WriteToNamedFile(L"VISTREL_EDITOR_LOG", L"ab", "[" + Utf8(line) + "]\t" + Utf8(self) + "\n");
    WriteToNamedFile(L"VISTREL_EDITOR_STAMP", L"wb", std::to_string(started.QuadPart) + "\n");
    if (::GetEnvironmentVariableW(L"VISTREL_EDITOR_QUIT", nullptr, 0) > 0)
        return 0;

    const std::wstring file = FileArgument(line);
    g_bitmap = static_cast<HBITMAP>(::LoadImageW(nullptr, file.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    int w = 320, h = 200;
    if (g_bitmap) {
        BITMAP bm;
        ::GetObjectW(g_bitmap, sizeof bm, &bm);
        w = bm.bmWidth;
        h = bm.bmHeight;
    }

    WNDCLASSW wc{};
    wc.lpfnWndProc = WndProc;
    wc.hInstance = hInst;
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = L"VistrelStandInEditor";
    ::RegisterClassW(&wc);
    RECT r{0, 0, w, h};
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
    ::AdjustWindowRect(&r, style, FALSE);
    const std::wstring title = L"Editor - " + file;
    HWND hwnd = ::CreateWindowW(wc.lpszClassName, title.c_str(), style, CW_USEDEFAULT, CW_USEDEFAULT,
                                r.right - r.left, r.bottom - r.top, nullptr, nullptr, hInst, nullptr);
    ::ShowWindow(hwnd, nShow);
    MSG msg;
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    if (g_bitmap)
        ::DeleteObject(g_bitmap);
    return 0;
}
