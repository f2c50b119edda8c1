// jpeg_tool OUT: writes a 64x48 picture of 16x16 flat blocks (a 24-bit DIB)
// as JPEG at quality 100, for an independent decoder to check.
#include <cstdio>

#include "common/DibFixture.h"
#include "imaging/ScreenShot.h"

// The same table stands in the checker: block (col, row) from the top left.
static const BYTE kBlocks[3][4][3] = {
    {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}},
    {{0, 0, 0}, {255, 255, 0}, {0, 255, 255}, {255, 0, 255}},
    {{128, 128, 128}, {200, 100, 50}, {50, 100, 200}, {10, 240, 120}},
};

int main(int argc, char** argv)
{
    if (argc != 2)
        return 64;
    DibPtr dib = MakeDib(64, 48, 24);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            const BYTE* rgb = kBlocks[y / 16][x / 16];
            BYTE* p = StoredRow(dib, 47 - y) + 3 * x;
            p[0] = rgb[2], p[1] = rgb[1], p[2] = rgb[0];
        }
    CScreenShot shot;
    CString err("earlier");
    const int ok = shot.SaveAsJPEG(Header(dib), 100, CString(argv[1]), &err);
    if (!ok || !err.IsEmpty()) {
#ifdef UNICODE
        std::fprintf(stderr, "SaveAsJPEG: %d '%ls'\n", ok, static_cast<LPCTSTR>(err));
#else
        std::fprintf(stderr, "SaveAsJPEG: %d '%s'\n", ok, static_cast<LPCTSTR>(err));
#endif
        return 1;
    }
    return 0;
}
