# The Windows build: the program, its test programs and the stand-in editor,
# all linked statically so that nothing but the exe is needed.
set(VISTREL_JPEG_PREFIX "${CMAKE_SOURCE_DIR}/.cache/mingw-libjpeg" CACHE PATH "cross-built libjpeg-turbo")
add_library(jpeg_static STATIC IMPORTED)
set_target_properties(jpeg_static PROPERTIES
    IMPORTED_LOCATION "${VISTREL_JPEG_PREFIX}/lib/libjpeg.a"
    INTERFACE_INCLUDE_DIRECTORIES "${VISTREL_JPEG_PREFIX}/include")

set(CMAKE_CROSSCOMPILING_EMULATOR /usr/lib/wine/wine64)
add_compile_options(-Wall -Wextra -O2)
add_compile_definitions(WIN32_LEAN_AND_MEAN _WIN32_WINNT=0x0601)
add_link_options(-static -static-libgcc -static-libstdc++)

add_library(vistrel_core STATIC
    ${PORTABLE_SOURCES}
    src/framework/MessageMap.cpp
    src/framework/Wnd.cpp
    src/framework/Dialog.cpp
    src/framework/WinApp.cpp
    src/framework/Gdi.cpp
    src/framework/DC.cpp
    src/imaging/ScreenGrab.cpp
)
target_include_directories(vistrel_core PUBLIC src)
target_link_libraries(vistrel_core PUBLIC jpeg_static gdi32 user32 shell32 ole32)

add_subdirectory(tests/wine)

add_executable(grab_bench bench/grab_bench.cpp)
target_link_libraries(grab_bench PRIVATE vistrel_core)

add_executable(jpeg_bench bench/jpeg_bench.cpp)
target_include_directories(jpeg_bench PRIVATE tests bench)
target_link_libraries(jpeg_bench PRIVATE vistrel_core)
