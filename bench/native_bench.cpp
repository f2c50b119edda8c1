// DIBToRGBRows beside memcpy of the same DIB bytes, and SaveAsJPEG beside
// libjpeg-turbo compressing ready-made rows, 1920x1080.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

#include "common/DibFixture.h"
#include "imaging/ScreenShot.h"
#include "jpeg_compare.h"

namespace {

constexpr int W = 1920, H = 1080;

size_t PixelBytes(int bits) { return static_cast<size_t>(DibStride(W, bits)) * H; }

DibPtr BenchDib(int bits)
{
    DibPtr dib = MakeDib(W, H, bits);
    BYTE* p = StoredRow(dib, 0);
    for (size_t i = 0; i < PixelBytes(bits); ++i)
        p[i] = static_cast<BYTE>(i * 2654435761u >> 24);
    for (unsigned i = 0; i < DibColorEntries(bits); ++i)
        ColorTable(dib)[i] = RGBQUAD{BYTE(i), BYTE(i * 3), BYTE(i * 7), 0};
    return dib;
}

void BM_DIBToRGBRows(benchmark::State& state)
{
    const int bits = static_cast<int>(state.range(0));
    DibPtr dib = BenchDib(bits);
    RgbRowSet set(W, H);
    std::vector<unsigned char*>& rows = set.rows;
    CString err;
    for (auto _ : state) {
        CScreenShot::DIBToRGBRows(Header(dib), 3 * W, rows.data(), &err);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * PixelBytes(bits)));
}
BENCHMARK(BM_DIBToRGBRows)->Arg(1)->Arg(4)->Arg(8)->Arg(16)->Arg(24)->Arg(32)->Unit(benchmark::kMillisecond);

void BM_Memcpy(benchmark::State& state)
{
    const int bits = static_cast<int>(state.range(0));
    std::vector<unsigned char> src(PixelBytes(bits), 1), dst(PixelBytes(bits));
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), src.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * src.size()));
}
BENCHMARK(BM_Memcpy)->Arg(24)->Arg(32)->Unit(benchmark::kMillisecond);

std::string TempJpeg(const char* name) { return "/tmp/vistrel-bench-" + std::to_string(::getpid()) + name; }

void BM_SaveAsJPEG(benchmark::State& state)
{
    DibPtr dib = MakeDib(W, H, 32);
    FillScreenLike(StoredRow(dib, 0), W, H);
    const std::string path = TempJpeg("-writer.jpg");
    CScreenShot shot;
    for (auto _ : state) {
        CString err;
        shot.SaveAsJPEG(Header(dib), 100, path.c_str(), &err);
    }
    std::remove(path.c_str());
}
BENCHMARK(BM_SaveAsJPEG)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_LibjpegReadyRows(benchmark::State& state)
{
    ScreenLikeRows ready(W, H);
    std::vector<unsigned char*>& rows = ready.rows;
    const std::string path = TempJpeg("-ref.jpg");
    for (auto _ : state)
        CompressReadyRows(rows, W, H, 100, path.c_str());
    std::remove(path.c_str());
}
BENCHMARK(BM_LibjpegReadyRows)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
