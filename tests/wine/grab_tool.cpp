// grab_tool LEFT TOP RIGHT BOTTOM PATH [jpeg]: one CaptureToFile of that
// screen rectangle. Exit status 0 when the DIB was made, 1 when not, 2 when
// a class-library exception left the call.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "framework/Exceptions.h"
#include "imaging/ScreenShot.h"

int main(int argc, char** argv)
{
    if (argc < 6) {
        std::fprintf(stderr, "usage: grab_tool LEFT TOP RIGHT BOTTOM PATH [jpeg]\n");
        return 64;
    }
    CScreenShot shot;
    shot.m_rcCapture = {std::atoi(argv[1]), std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4])};
    const BOOL jpeg = argc > 6 && std::strcmp(argv[6], "jpeg") == 0;
    try {
        return shot.CaptureToFile(CString(argv[5]), jpeg) ? 0 : 1;
    } catch (const CException& e) {
        std::fprintf(stderr, "a class-library exception left CaptureToFile\n");
        return 2;
    }
}
