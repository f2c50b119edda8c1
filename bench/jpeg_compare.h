// The reference for the JPEG writer: libjpeg-turbo compressing ready-made RGB
// rows with the writer's parameters (defaults, quality, force-baseline, all
// tables), to a stdio stream; and the table of both at three sizes.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "Timing.h"
#include "common/DibFixture.h"
#include "imaging/ScreenShot.h"

// Top-down RGB rows of w x h pixels in one buffer, as the converter fills them.
struct RgbRowSet {
    std::vector<unsigned char> pixels;
    std::vector<unsigned char*> rows;
    RgbRowSet(int w, int h) : pixels(size_t{3} * w * h), rows(h)
    {
        for (int i = 0; i < h; ++i)
            rows[i] = pixels.data() + size_t{3} * w * i;
    }
};

inline void CompressReadyRows(std::vector<unsigned char*>& rows, int w, int h, int quality, const char* path)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    FILE* f = std::fopen(path, "wb");
    jpeg_stdio_dest(&cinfo, f);
    cinfo.image_width = static_cast<JDIMENSION>(w);
    cinfo.image_height = static_cast<JDIMENSION>(h);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    jpeg_write_scanlines(&cinfo, rows.data(), static_cast<JDIMENSION>(h));
    jpeg_finish_compress(&cinfo);
    std::fclose(f);
    jpeg_destroy_compress(&cinfo);
}

// A screen-like 32-bit picture: flat areas, edges and gradients.
inline void FillScreenLike(unsigned char* pixels, int w, int h)
{
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char* p = pixels + 4 * (static_cast<size_t>(y) * w + x);
            const bool panel = (x / 240 + y / 135) % 3 == 0;
            p[0] = panel ? 240 : static_cast<unsigned char>(x * 255 / w);
            p[1] = panel ? 240 : static_cast<unsigned char>(y * 255 / h);
            p[2] = static_cast<unsigned char>(((x ^ y) & 8) ? 30 : 220);
            p[3] = 0;
        }
}

// A screen-like 32-bit w x h DIB and its RGB rows, converted once.
struct ScreenLikeRows : RgbRowSet {
    DibPtr dib;
    ScreenLikeRows(int w, int h) : RgbRowSet(w, h), dib(MakeDib(w, h, 32))
    {
        FillScreenLike(StoredRow(dib, 0), w, h);
        CString err;
        CScreenShot::DIBToRGBRows(Header(dib), 3 * w, rows.data(), &err);
    }
};

// SaveAsJPEG of a screen-like 32-bit DIB at quality 100 beside the library
// compressing the same picture's ready rows, at three sizes: milliseconds,
// nanoseconds a pixel and the ratio; the target holds for 1920x1080. Files
// go to pathPrefix + a name.
inline void PrintJpegTable(int runs, double target, const std::string& pathPrefix)
{
    const std::string a = pathPrefix + "bench-writer.jpg", b = pathPrefix + "bench-ref.jpg";
    std::printf("%-10s %12s %8s %12s %8s %7s\n", "size", "SaveAsJPEG", "ns/px", "ready rows", "ns/px", "ratio");
    for (const auto& size : {std::pair{640, 480}, std::pair{1920, 1080}, std::pair{3840, 2160}}) {
        const int w = size.first, h = size.second;
        ScreenLikeRows ready(w, h);
        CScreenShot shot;
        CString err;
        const auto [writer, reference] = TimePair(
            runs, [&] { shot.SaveAsJPEG(Header(ready.dib), 100, CString(a.c_str()), &err); },
            [&] { CompressReadyRows(ready.rows, w, h, 100, b.c_str()); });
        const double px = double(w) * h;
        std::printf("%4dx%-5d %9.2f ms %8.2f %9.2f ms %8.2f %7.3f%s\n", w, h, writer * 1e3, writer * 1e9 / px,
                    reference * 1e3, reference * 1e9 / px, writer / reference,
                    w == 1920 ? (writer / reference <= target ? "  (target met)" : "  (target missed)") : "");
    }
    std::printf("target at 1920x1080: ratio <= %.2f\n", target);
    std::remove(a.c_str());
    std::remove(b.c_str());
}
