// Windows build under Wine: SaveAsJPEG of 1920x1080 at 32 bits beside the
// cross-built libjpeg-turbo compressing ready-made rows. Medians and ratio.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Timing.h"
#include "common/DibFixture.h"
#include "imaging/ScreenShot.h"
#include "jpeg_compare.h"

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::atoi(argv[1]) : 15;
    constexpr int W = 1920, H = 1080;
    ScreenLikeRows ready(W, H);
    DibPtr& dib = ready.dib;
    std::vector<unsigned char*>& rows = ready.rows;
    CString err;
    char dir[MAX_PATH];
    ::GetTempPathA(MAX_PATH, dir);
    const std::string a = std::string(dir) + "bench-writer.jpg", b = std::string(dir) + "bench-ref.jpg";
    std::vector<double> writer, ref;
    CScreenShot shot;
    for (int i = 0; i < runs; ++i) {
        auto t = std::chrono::steady_clock::now();
        shot.SaveAsJPEG(Header(dib), 100, a.c_str(), &err);
        writer.push_back(SecondsSince(t));
        t = std::chrono::steady_clock::now();
        CompressReadyRows(rows, W, H, 100, b.c_str());
        ref.push_back(SecondsSince(t));
    }
    PrintComparison("SaveAsJPEG", Median(writer), "ready-rows libjpeg", Median(ref), 1.05);
    ::DeleteFileA(a.c_str());
    ::DeleteFileA(b.c_str());
    return 0;
}
