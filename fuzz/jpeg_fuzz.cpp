// SaveAsJPEG over arbitrary headers, pixels and qualities, into a file of
// this process's own.
#include <cstdio>
#include <string>

#include <jpeglib.h>
#include <unistd.h>

#include "DibInput.h"
#include "framework/NativeUser32.h"
#include "imaging/ScreenShot.h"

static int Quiet(HWND, LPCSTR, LPCSTR, UINT) { return IDOK; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = "/tmp/vistrel-fuzz-" + std::to_string(::getpid()) + ".jpg";
    static bool init = (SetMessageBoxHandler(Quiet), true);
    (void)init;
    if (size < 1)
        return 0;
    const BITMAPINFOHEADER* dib = DibFromFuzz(data + 1, size - 1);
    if (!dib)
        return 0;
    // Long rows cost the library far more than anything else; the ones worth
    // their time are those beyond its limit, which it refuses at once.
    const LONG w = dib->biWidth;
    if (w > kMaxArea && w <= JPEG_MAX_DIMENSION)
        return 0;
    CScreenShot shot;
    CString err;
    shot.SaveAsJPEG(dib, static_cast<int>(data[0]) - 20, path.c_str(), &err);
    return 0;
}
