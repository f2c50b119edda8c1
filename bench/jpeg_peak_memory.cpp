// Peak resident memory of a 1920x1080 32-bit SaveAsJPEG, against the DIB
// plus the RGB rows (the least the whole-image design can hold).
#include <cstdio>
#include <string>

#include <sys/resource.h>
#include <unistd.h>

#include "common/DibFixture.h"
#include "imaging/ScreenShot.h"
#include "jpeg_compare.h"

// ru_maxrss is the process's high-water mark, in kibibytes on Linux, and never falls, so each
// later reading minus before is growth of the peak, not current use.
static long PeakKiB()
{
    rusage u;
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

int main()
{
    constexpr int W = 1920, H = 1080;
    const long before = PeakKiB();
    DibPtr dib = MakeDib(W, H, 32);
    FillScreenLike(StoredRow(dib, 0), W, H);
    // withDib - before is the DIB's share of the peak's growth; after - before adds whatever
    // SaveAsJPEG held at its highest.
    const long withDib = PeakKiB();
    const std::string path = "/tmp/vistrel-peak-" + std::to_string(::getpid()) + ".jpg";
    CScreenShot shot;
    CString err;
    shot.SaveAsJPEG(Header(dib), 100, path.c_str(), &err);
    const long after = PeakKiB();
    std::remove(path.c_str());
    // The rows take 3 bytes a pixel: 3 x 1920 x 1080 = 6,220,800 bytes, about 5.9 MiB; a ratio
    // near 1 means the write held little beyond the DIB and those rows.
    const double dibMiB = DibBlockSize(dib.get()) / 1048576.0, rowsMiB = 3.0 * W * H / 1048576.0;
    std::printf("DIB %.1f MiB + RGB rows %.1f MiB = %.1f MiB\n", dibMiB, rowsMiB, dibMiB + rowsMiB);
    std::printf("peak resident growth: DIB %.1f MiB, whole write %.1f MiB (ratio %.2f)\n",
                (withDib - before) / 1024.0, (after - before) / 1024.0, (after - before) / 1024.0 / (dibMiB + rowsMiB));
    return 0;
}
