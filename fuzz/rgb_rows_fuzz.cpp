// DIBToRGBRows over arbitrary headers and pixels; rows sized 3 x W exactly,
// so ASan catches any write past a row.
#include <vector>

#include "DibInput.h"
#include "imaging/ScreenShot.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    DibPtr dib = DibFromFuzz(data, size);
    if (!dib)
        return 0;
    const BITMAPINFOHEADER* bi = Header(dib);
    const int64_t w = bi->biWidth > 0 ? bi->biWidth : 0;
    const int64_t h = bi->biHeight > 0 ? bi->biHeight : 0;
    std::vector<std::vector<unsigned char>> rows(static_cast<size_t>(h), std::vector<unsigned char>(static_cast<size_t>(3 * w)));
    std::vector<unsigned char*> pointers;
    for (auto& r : rows)
        pointers.push_back(r.data());
    CString err;
    CScreenShot::DIBToRGBRows(bi, static_cast<int>(3 * (w > 0 ? w : 1)), pointers.data(), &err);
    return 0;
}
