/*
 * Sets the fourth byte of each pixel in a packed 32-bit BI_RGB DIB to 255, row by row, stopping at
 * the first row that would run past the block.
 */
#include "OpaquePixels.h"

#include <cstdint>
#include <cstring>

#include "DibLayout.h"

void MakeOpaque(void* dib, size_t bytes)
{
    BITMAPINFOHEADER bi;
    if (!dib || bytes < sizeof bi)
        return;
    std::memcpy(&bi, dib, sizeof bi);
    if (bi.biBitCount != 32 || bi.biCompression != BI_RGB || bi.biSize < sizeof bi || bi.biSize > bytes)
        return;
    auto* p = static_cast<unsigned char*>(dib);
    const int64_t offset = DibBitsOffset(bi);
    const int64_t stride = DibStride(bi.biWidth < 0 ? 0 : bi.biWidth, 32);
    // A negative height marks a top-down DIB; only its magnitude counts here.
    const int64_t rows = bi.biHeight < 0 ? -int64_t{bi.biHeight} : bi.biHeight;
    for (int64_t y = 0; y < rows; ++y) {
        const int64_t row = offset + y * stride;
        if (row + stride > static_cast<int64_t>(bytes))
            break;
        // Width 3 gives stride 12, so bytes 3, 7 and 11 of each row are set.
        for (int64_t x = 3; x < stride; x += 4)
            p[row + x] = 0xFF;
    }
}
