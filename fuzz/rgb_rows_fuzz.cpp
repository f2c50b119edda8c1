// DIBToRGBRows over arbitrary headers and pixels. The rows lie in one buffer,
// each 3 x W bytes followed by a poisoned gap, so ASan catches any write
// past a row without an allocation per row.
#include <vector>

#include "DibInput.h"
#include "imaging/ScreenShot.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const BITMAPINFOHEADER* bi = DibFromFuzz(data, size);
    if (!bi)
        return 0;
    const size_t w = bi->biWidth > 0 ? static_cast<size_t>(bi->biWidth) : 0;
    const size_t h = bi->biHeight > 0 ? static_cast<size_t>(bi->biHeight) : 0;
    // Each row starts on an 8-byte boundary, with at least 8 poisoned bytes
    // after its last one.
    const size_t pitch = (3 * w + 8 + 7) & ~size_t{7};
    std::vector<unsigned char> buffer(pitch * h + 8);
    std::vector<unsigned char*> rows(h);
    for (size_t i = 0; i < h; ++i) {
        rows[i] = buffer.data() + i * pitch;
        ASAN_POISON_MEMORY_REGION(rows[i] + 3 * w, pitch - 3 * w);
    }
    CString err;
    CScreenShot::DIBToRGBRows(bi, static_cast<int>(3 * (w > 0 ? w : 1)), rows.data(), &err);
    ASAN_UNPOISON_MEMORY_REGION(buffer.data(), buffer.size());
    return 0;
}
