# The Windows build: the program, its test programs and the stand-in editor,
# all linked statically so that nothing but the exe is needed.
set(VISTREL_JPEG_PREFIX "${CMAKE_SOURCE_DIR}/.cache/mingw-libjpeg" CACHE PATH "cross-built libjpeg-turbo")
add_library(jpeg_static STATIC IMPORTED)
set_target_properties(jpeg_static PROPERTIES
    IMPORTED_LOCATION "${VISTREL_JPEG_PREFIX}/lib/libjpeg.a"
    INTERFACE_INCLUDE_DIRECTORIES "${VISTREL_JPEG_PREFIX}/include")
set(VISTREL_ZLIB_PREFIX "${CMAKE_SOURCE_DIR}/.cache/mingw-zlib" CACHE PATH "cross-built zlib")
add_library(zlib_static STATIC IMPORTED)
set_target_properties(zlib_static PROPERTIES
    IMPORTED_LOCATION "${VISTREL_ZLIB_PREFIX}/lib/libz.a"
    INTERFACE_INCLUDE_DIRECTORIES "${VISTREL_ZLIB_PREFIX}/include")

# Windows programs run under Wine in a test lane's display and prefix (the
# test command starts the lanes and writes their settings to build/lanes).
get_filename_component(VISTREL_BUILD_ROOT ${CMAKE_BINARY_DIR} DIRECTORY)
set(VISTREL_LANES ${VISTREL_BUILD_ROOT}/lanes)
set(VISTREL_LANE_ENV ${CMAKE_SOURCE_DIR}/tests/wine/lane-env)
set(CMAKE_CROSSCOMPILING_EMULATOR ${VISTREL_LANE_ENV} --wine)
add_compile_options(-Wall -Wextra -O2
    # Each function and datum in a section of its own, so that the linker
    # drops what nothing uses; no build path in the objects.
    -ffunction-sections -fdata-sections
    -ffile-prefix-map=${CMAKE_SOURCE_DIR}=. -ffile-prefix-map=${CMAKE_BINARY_DIR}=build)
# A Unicode build: paths, command lines and texts go to the system as UTF-16.
add_compile_definitions(WIN32_LEAN_AND_MEAN _WIN32_WINNT=0x0601 UNICODE _UNICODE)
add_link_options(-static -static-libgcc -static-libstdc++)

add_library(vistrel_core STATIC
    ${PORTABLE_SOURCES}
    src/framework/MessageMap.cpp
    src/framework/Wnd.cpp
    src/framework/Dialog.cpp
    src/framework/WinApp.cpp
    src/framework/Gdi.cpp
    src/framework/DC.cpp
    src/framework/SystemLibrary.cpp
    src/imaging/ScreenGrab.cpp
    src/imaging/PixelGrab.cpp
    src/imaging/ScrollCapture.cpp
)
target_include_directories(vistrel_core PUBLIC src)
target_link_libraries(vistrel_core PUBLIC jpeg_static zlib_static gdi32 user32 shell32 ole32)

add_executable(grab_bench bench/grab_bench.cpp)
target_link_libraries(grab_bench PRIVATE vistrel_core)

add_executable(jpeg_bench bench/jpeg_bench.cpp)
target_include_directories(jpeg_bench PRIVATE tests bench)
target_link_libraries(jpeg_bench PRIVATE vistrel_core)

# The program's artwork, drawn by a generator script into the build tree.
set(ART_DIR ${CMAKE_BINARY_DIR}/art)
add_custom_command(
    OUTPUT ${ART_DIR}/capture.bmp ${ART_DIR}/capture-150.bmp ${ART_DIR}/capture-200.bmp
           ${ART_DIR}/vistrel.ico ${ART_DIR}/vistrel-large.ico
    COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tools/make_artwork.py ${ART_DIR}
    DEPENDS ${CMAKE_SOURCE_DIR}/tools/make_artwork.py)
set(ARTWORK ${ART_DIR}/capture.bmp ${ART_DIR}/capture-150.bmp ${ART_DIR}/capture-200.bmp
    ${ART_DIR}/vistrel.ico ${ART_DIR}/vistrel-large.ico)
add_custom_target(artwork DEPENDS ${ARTWORK})
set(VISTREL_RC ${CMAKE_SOURCE_DIR}/res/Vistrel.rc)
set_source_files_properties(${VISTREL_RC} PROPERTIES
    OBJECT_DEPENDS "${ARTWORK};${CMAKE_SOURCE_DIR}/res/resource.h;${CMAKE_SOURCE_DIR}/src/framework/FrameworkRes.h;${CMAKE_SOURCE_DIR}/res/Vistrel.manifest;${CMAKE_SOURCE_DIR}/res/version.h")
set(CMAKE_RC_FLAGS "${CMAKE_RC_FLAGS} -I${ART_DIR} -I${CMAKE_SOURCE_DIR}/res -I${CMAKE_SOURCE_DIR}/src")

add_library(vistrel_ui STATIC
    src/app/VistrelApp.cpp
    src/app/VistrelDlg.cpp
    src/app/CaptureCommand.cpp
    src/app/OutputLocation.cpp
    src/app/CopiedSign.cpp
    src/app/SaveDialog.cpp
    src/frame/VistrelShotDlg.cpp
    src/frame/Loupe.cpp
    src/frame/ReadoutFonts.cpp
    src/windowing/Placement.cpp
    src/windowing/Dpi.cpp
    src/windowing/ScreenSettle.cpp
    src/windowing/CaptureExclusion.cpp
    src/windowing/DesktopWindows.cpp
    src/windowing/Compositor.cpp
    src/windowing/Clipboard.cpp
    src/windowing/WorkedInWindow.cpp
    src/windowing/TextSign.cpp
)
target_include_directories(vistrel_ui PUBLIC src ${CMAKE_SOURCE_DIR})
target_link_libraries(vistrel_ui PUBLIC vistrel_core advapi32 imm32 comdlg32)

add_executable(Vistrel WIN32 src/framework/AppMain.cpp ${VISTREL_RC})
add_dependencies(Vistrel artwork)
# Address-space randomisation (64-bit), no execution from data pages, and
# Terminal-Server aware: without that flag a Remote Desktop host hands the
# program a per-user Windows folder, where Paint is not found.
target_link_options(Vistrel PRIVATE -Wl,--dynamicbase,--high-entropy-va,--nxcompat,--tsaware
    # Small and the same for every build of the same sources: unused
    # sections dropped, no symbols, no link time in the header.
    -Wl,--gc-sections -s -Wl,--no-insert-timestamp
    # The C++ run-time's terminate handler names the exception it ends the
    # program for, through a demangler that is most of its size; a program
    # without a console ends the same way without it.
    -Wl,--defsym=_ZN9__gnu_cxx27__verbose_terminate_handlerEv=abort
    # What went into it, for the third-party notices' check.
    -Wl,-Map=${CMAKE_BINARY_DIR}/Vistrel.map)
# Keep the application object, which nothing else refers to.
target_link_libraries(Vistrel PRIVATE -Wl,--whole-archive vistrel_ui -Wl,--no-whole-archive vistrel_core)
# What Windows reads from the exe's headers, checked by an independent reader.
add_test(NAME exe.check COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tests/exe/check_exe.py $<TARGET_FILE:Vistrel>
                                 ${CMAKE_BINARY_DIR}/Vistrel.map ${CMAKE_SOURCE_DIR}/THIRD-PARTY-NOTICES.txt)

add_executable(capture_bench bench/capture_bench.cpp ${VISTREL_RC})
add_dependencies(capture_bench artwork)
target_include_directories(capture_bench PRIVATE tests)
target_link_libraries(capture_bench PRIVATE vistrel_ui)

add_executable(key_step_bench bench/key_step_bench.cpp ${VISTREL_RC})
add_dependencies(key_step_bench artwork)
target_include_directories(key_step_bench PRIVATE tests)
target_link_libraries(key_step_bench PRIVATE vistrel_ui)

add_executable(fit_bench bench/fit_bench.cpp)
target_include_directories(fit_bench PRIVATE bench)
target_link_libraries(fit_bench PRIVATE vistrel_ui)

add_executable(scroll_bench bench/scroll_bench.cpp)
target_include_directories(scroll_bench PRIVATE bench)
target_link_libraries(scroll_bench PRIVATE vistrel_core)

add_executable(mspaint_standin WIN32 tools/editor/StandInEditor.cpp)
set_target_properties(mspaint_standin PROPERTIES OUTPUT_NAME mspaint)
target_link_libraries(mspaint_standin PRIVATE gdi32 user32)
add_subdirectory(tests/wine)
add_subdirectory(tests/e2e)
