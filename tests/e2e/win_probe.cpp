// What a Windows program sees of the system it runs on, for tests that must
// be sure of their set-up. Commands:
//   load NAME   loads the library NAME as a program does by default
//               (LoadLibraryA) and prints "loaded" or "not loaded"
#include <windows.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "load") == 0) {
        std::puts(::LoadLibraryA(argv[2]) ? "loaded" : "not loaded");
        return 0;
    }
    std::fprintf(stderr, "usage: win_probe load NAME\n");
    return 2;
}
