// Native Release figures for the imaging code, each beside its reference in
// the same run: DIBToRGBRows at every depth against memcpy of the same pixel
// bytes, and SaveAsJPEG against the library compressing ready rows.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include "jpeg_compare.h"

namespace {

constexpr int W = 1920, H = 1080;

DibPtr BenchDib(unsigned bits)
{
    DibPtr dib = MakeDib(W, H, static_cast<int>(bits));
    BYTE* p = StoredRow(dib, 0);
    const size_t bytes = static_cast<size_t>(DibStride(W, bits)) * H;
    for (size_t i = 0; i < bytes; ++i)
        p[i] = static_cast<BYTE>(i * 2654435761u >> 24);
    for (unsigned i = 0; i < DibColorEntries(bits); ++i)
        ColorTable(dib)[i] = RGBQUAD{BYTE(i), BYTE(i * 3), BYTE(i * 7), 0};
    return dib;
}

void PrintRgbRowsTable(int runs)
{
    std::printf("DIBToRGBRows, %dx%d, against memcpy of the same pixel bytes\n", W, H);
    std::printf("%5s %9s %10s %9s %10s %7s\n", "bits", "ms", "Gpx/s", "GB/s", "memcpy", "ratio");
    RgbRowSet out(W, H);
    CString err;
    bool met = true;
    for (const unsigned bits : {1u, 4u, 8u, 16u, 24u, 32u}) {
        DibPtr dib = BenchDib(bits);
        const size_t bytes = static_cast<size_t>(DibStride(W, bits)) * H;
        std::vector<unsigned char> copy(bytes);
        const auto [convert, memcpyTime] = TimePair(
            runs, [&] { CScreenShot::DIBToRGBRows(Header(dib), 3 * W, out.rows.data(), &err); },
            [&] { std::memcpy(copy.data(), StoredRow(dib, 0), bytes); });
        const double gpx = double(W) * H / convert / 1e9, ratio = memcpyTime / convert;
        met = met && gpx >= 1.0 && (bits < 24 || ratio >= 0.5);
        std::printf("%5u %9.3f %10.2f %9.2f %7.2f GB/s %6.2fx\n", bits, convert * 1e3, gpx, bytes / convert / 1e9,
                    bytes / memcpyTime / 1e9, ratio);
    }
    std::printf("targets: >= 0.5x memcpy at 24 and 32 bits, >= 1 Gpx/s at every depth: %s\n\n",
                met ? "met" : "MISSED");
}

}  // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::atoi(argv[1]) : 41;
    PrintRgbRowsTable(runs);
    std::printf("SaveAsJPEG, 32 bits, quality 100, against the library on ready rows\n");
    // Files go to memory where it can, so that the disk's write-back does
    // not blur the figures.
    const char* dir = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    PrintJpegTable(runs, 1.10, std::string(dir) + "/vistrel-" + std::to_string(::getpid()) + "-");
    return 0;
}
