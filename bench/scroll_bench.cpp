// The scrolling capture's step (a grab of the area, its match and what it
// appends) over a long document that another program scrolls, for frames
// of 480 x 500 and 1280 x 1000: the median and 95th percentile of the step
// and of its parts, against a third of the interval between grabs at 60 Hz;
// what it costs while the document is still; and the fastest scrolling it
// follows with no row lost or wrong, in notches (60 pixels each) a second
// and pixels a second, against three frame heights a second. Each run's
// picture is checked against the document as its program draws it.
// usage: scroll_bench WIN_PROBE [smooth]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Timing.h"
#include "imaging/PixelGrab.h"
#include "imaging/ScrollCapture.h"
#include "imaging/Stitcher.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Probe {
    PROCESS_INFORMATION pi{};
    HANDLE input = nullptr;  // its standard input: closing it ends it
    HWND window = nullptr;
    ~Probe()
    {
        if (input)
            ::CloseHandle(input);
        if (pi.hProcess) {
            ::WaitForSingleObject(pi.hProcess, 10000);
            ::CloseHandle(pi.hProcess);
            ::CloseHandle(pi.hThread);
        }
    }
};

// Starts the probe's document at the rectangle, its lines rendered to
// `render`; waits for its window.
bool StartDocument(Probe& p, const char* probe, RECT r, bool smooth, const std::string& render)
{
    SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
    HANDLE readEnd = nullptr;
    if (!::CreatePipe(&readEnd, &p.input, &sa, 0))
        return false;
    ::SetHandleInformation(p.input, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = readEnd;
    si.hStdOutput = ::CreateFileA("NUL", GENERIC_WRITE, 0, &sa, OPEN_EXISTING, 0, nullptr);
    si.hStdError = si.hStdOutput;
    std::string command = std::string("\"") + probe + "\" document " + std::to_string(r.left) + " " +
                          std::to_string(r.top) + " " + std::to_string(r.right - r.left) + " " +
                          std::to_string(r.bottom - r.top) + (smooth ? " smooth" : "") + " render=" + render;
    const BOOL started = ::CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &p.pi);
    ::CloseHandle(readEnd);
    ::CloseHandle(si.hStdOutput);
    if (!started)
        return false;
    for (int i = 0; i < 500 && !p.window; ++i) {
        ::Sleep(10);
        p.window = ::FindWindowA("VistrelProbeDocument", nullptr);
    }
    ::Sleep(300);
    return p.window != nullptr;
}

// The rendered document's rows, top first, 3 bytes a pixel.
struct Render {
    int w = 0, h = 0;
    std::vector<BYTE> rgb;
    bool Read(const std::string& path)
    {
        FILE* f = std::fopen(path.c_str(), "rb");
        if (!f)
            return false;
        BITMAPFILEHEADER fh;
        BITMAPINFOHEADER bi;
        bool ok = std::fread(&fh, sizeof fh, 1, f) == 1 && std::fread(&bi, sizeof bi, 1, f) == 1;
        w = bi.biWidth;
        h = -bi.biHeight;
        const size_t stride = (size_t{3} * w + 3) & ~size_t{3};
        rgb.resize(stride * h);
        ok = ok && std::fread(rgb.data(), 1, rgb.size(), f) == rgb.size();
        std::fclose(f);
        return ok;
    }
    // Whether a stitched row is document row y, seen at column x0.
    bool RowIs(const uint32_t* row, int width, int y, int x0) const
    {
        const size_t stride = (size_t{3} * w + 3) & ~size_t{3};
        const BYTE* d = rgb.data() + stride * y + 3 * x0;
        for (int x = 0; x < width; ++x)
            if ((row[x] & 0xFFFFFF) != (uint32_t{d[3 * x + 2]} << 16 | uint32_t{d[3 * x + 1]} << 8 | d[3 * x]))
                return false;
        return true;
    }
};

struct Run {
    std::vector<double> whole, comb;  // the steps that grabbed the whole area, and the comb only
    bool followed = false;
    std::string why;  // what was lost, where it was
};

// One run, on the capture's own path: the document scrolled down by
// `notches` wheel notches at `rate` a second while the capture steps every
// 15 ms, until it has been still for 150 ms (a smooth scroll runs on). The
// picture must be the area's rows above the document's content (the
// header), then the document's rows from its top to the last one shown,
// once each and in order.
Run Measure(HWND doc, const RECT& area, int docLeft, int contentTop, const Render& render, int notches, double rate)
{
    Run run;
    const int w = area.right - area.left, h = area.bottom - area.top;
    const int header = contentTop - area.top;
    CPixelGrab grab;
    grab.Grab(area);
    const std::vector<uint32_t> start(grab.Pixels(), grab.Pixels() + size_t{1} * w * h);
    CScrollCapture capture;
    if (!capture.Start(area)) {
        run.why = "no memory for the picture";
        return run;
    }
    const auto wheel = [doc](int delta) {
        ::PostMessageW(doc, WM_MOUSEWHEEL, MAKEWPARAM(0, delta), 0);
    };
    const auto t0 = Clock::now();
    int sent = 0, steps = 0, still = 0;
    while ((sent < notches || still < 10) && SecondsSince(t0) < notches / rate + 10) {
        while (sent < notches && SecondsSince(t0) >= (sent + 1) / rate) {
            wheel(-WHEEL_DELTA);
            ++sent;
            still = 0;
        }
        const int grabs = capture.WholeGrabs();
        const auto s0 = Clock::now();
        const Stitcher::Step step = capture.Step();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - s0).count();
        (capture.WholeGrabs() > grabs ? run.whole : run.comb).push_back(ms);
        still = step == Stitcher::Step::Still ? still + 1 : 0;
        ++steps;
        while (SecondsSince(t0) < steps * 0.015)
            ::Sleep(1);
    }
    capture.Finish();
    const int expected = h + notches * 60;
    HGLOBAL dib = capture.TakePicture();
    char why[160] = "";
    if (!dib) {
        std::snprintf(why, sizeof why, "nothing stitched");
    } else {
        const auto* bi = static_cast<const BITMAPINFOHEADER*>(::GlobalLock(dib));
        const auto* rows = reinterpret_cast<const uint32_t*>(bi + 1);
        const int height = bi->biHeight;  // bottom-up
        const auto row = [&](int y) { return rows + size_t{1} * w * (height - 1 - y); };
        for (int y = 0; !*why && y < std::min(height, header); ++y)
            if (!std::equal(row(y), row(y) + w, start.data() + size_t{1} * w * y,
                            [](uint32_t a, uint32_t b) { return ((a ^ b) & 0xFFFFFF) == 0; }))
                std::snprintf(why, sizeof why, "header row %d is not the area's", y);
        for (int y = header; !*why && y < height; ++y)
            if (y - header >= render.h || !render.RowIs(row(y), w, y - header, area.left - docLeft))
                std::snprintf(why, sizeof why, "row %d of %d is not the document's", y, height);
        if (!*why && height != expected)
            std::snprintf(why, sizeof why, "%d rows of %d", height, expected);
        ::GlobalUnlock(dib);
        ::GlobalFree(dib);
    }
    run.followed = !*why;
    run.why = why;
    // Back to the top for the next run, until the area shows what it did at
    // the start.
    for (int i = 0; i < notches + 2; ++i)
        wheel(WHEEL_DELTA);
    for (int i = 0; i < 500; ++i) {
        ::Sleep(10);
        grab.Grab(area);
        if (std::equal(start.begin(), start.end(), grab.Pixels()))
            break;
    }
    return run;
}

// The parts of a whole step: the grab of the area alone, and the match and
// append alone, on the same pictures, while the document scrolls by a notch
// between steps.
void Parts(HWND doc, const RECT& area, std::vector<double>& grabMs, std::vector<double>& addMs)
{
    const int w = area.right - area.left, h = area.bottom - area.top;
    CPixelGrab grab;
    Stitcher stitcher(w, h, 40000);
    for (int i = 0; i < 60; ++i) {
        const auto s0 = Clock::now();
        grab.Grab(area);
        const auto s1 = Clock::now();
        stitcher.Add(grab.Pixels(), grab.Stride());
        const auto s2 = Clock::now();
        grabMs.push_back(std::chrono::duration<double, std::milli>(s1 - s0).count());
        addMs.push_back(std::chrono::duration<double, std::milli>(s2 - s1).count());
        ::SendMessageW(doc, WM_MOUSEWHEEL, MAKEWPARAM(0, i < 30 ? -WHEEL_DELTA : WHEEL_DELTA), 0);
        ::Sleep(15);
    }
}

double P95(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() * 95 / 100];
}

// The capture on the still document for a second: how many whole grabs it
// makes, and what a step costs then.
void Idle(const RECT& area, int& wholeGrabs, std::vector<double>& stepMs)
{
    CScrollCapture capture;
    if (!capture.Start(area))
        return;
    const auto t0 = Clock::now();
    for (int steps = 0; SecondsSince(t0) < 1; ++steps) {
        const auto s0 = Clock::now();
        capture.Step();
        stepMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - s0).count());
        while (SecondsSince(t0) < (steps + 1) * 0.015)
            ::Sleep(1);
    }
    wholeGrabs = capture.WholeGrabs();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    const bool smooth = argc > 2 && std::strcmp(argv[2], "smooth") == 0;
    const char* mode = smooth ? " smooth" : "";
    char temp[MAX_PATH];
    ::GetTempPathA(MAX_PATH, temp);
    const double third = 1000.0 / 60 / 3;
    bool ok = true;
    for (const SIZE frame : {SIZE{480, 500}, SIZE{1280, 1000}}) {
        // The document around the area: its header above, its status bar below.
        const RECT docRect{20, 10, 20 + frame.cx + 40, 10 + frame.cy + 36 + 20 + 10};
        const std::string render = std::string(temp) + "vistrel-scroll-bench-" + std::to_string(frame.cx) + ".bmp";
        Probe probe;
        Render doc;
        if (!StartDocument(probe, argv[1], docRect, smooth, render) || !doc.Read(render)) {
            std::fprintf(stderr, "scroll_bench: the document did not start\n");
            return 1;
        }
        ::DeleteFileA(render.c_str());
        const int contentTop = docRect.top + 36;
        const RECT area{docRect.left + 20, docRect.top + 4, docRect.left + 20 + frame.cx, docRect.top + 4 + frame.cy};
        std::vector<double> whole, comb;
        double fastest = 0;
        bool allSlower = true;
        for (const double rate : {2.0, 4.0, 8.0, 16.0, 32.0, 64.0, 128.0, 256.0}) {
            // Short of the document's end.
            const int notches = std::min<int>(std::max(6, static_cast<int>(rate * 1.5)), (8000 - frame.cy) / 60 - 2);
            const Run run = Measure(probe.window, area, docRect.left, contentTop, doc, notches, rate);
            whole.insert(whole.end(), run.whole.begin(), run.whole.end());
            comb.insert(comb.end(), run.comb.begin(), run.comb.end());
            std::printf("  %ldx%ld%s, %4.0f notches a second (%5.0f px/s): %s%s\n", frame.cx, frame.cy, mode, rate,
                        rate * 60, run.followed ? "followed" : "lost: ", run.why.c_str());
            allSlower = allSlower && run.followed;
            if (allSlower)
                fastest = rate * 60;
        }
        std::vector<double> grab, add, idle;
        Parts(probe.window, area, grab, add);
        int idleGrabs = 0;
        Idle(area, idleGrabs, idle);
        std::printf("%ldx%ld%s: a step with a whole grab: median %.2f ms, 95th percentile %.2f ms over %zu"
                    " (the grab alone %.2f, the match and append alone %.2f); ratio to a third of the 60 Hz"
                    " interval %.3f (target < 1)\n",
                    frame.cx, frame.cy, mode, Median(whole), P95(whole), whole.size(), Median(grab), Median(add),
                    Median(whole) / third);
        std::printf("%ldx%ld%s: a step on the comb while still: median %.2f ms over %zu; still for a second: %d whole"
                    " grabs, step median %.2f ms\n",
                    frame.cx, frame.cy, mode, Median(comb), comb.size(), idleGrabs, Median(idle));
        std::printf("%ldx%ld%s: fastest followed, every slower rate too: %.0f px/s = %.2f frame heights a second"
                    " (target >= 3)\n",
                    frame.cx, frame.cy, mode, fastest, fastest / frame.cy);
        ok = ok && fastest > 0;
    }
    return ok ? 0 : 1;
}
