// Windows build under Wine: SaveAsJPEG beside the cross-built libjpeg-turbo
// compressing ready-made rows, at three sizes.
// usage: jpeg_bench [RUNS [FOLDER]] (the folder ends with a backslash; the
// temporary folder by default)
#include <cstdlib>

#include "jpeg_compare.h"

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::atoi(argv[1]) : 15;
    char dir[MAX_PATH];
    ::GetTempPathA(MAX_PATH, dir);
    PrintJpegTable(runs, 1.20, argc > 2 ? argv[2] : dir);
    return 0;
}
