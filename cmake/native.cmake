# The native build: the portable code under the sanitizers, with its tests,
# and optionally the fuzz targets and benchmarks.
option(VISTREL_SANITIZE "build with ASan and UBSan" ON)
option(VISTREL_FUZZ "build the libFuzzer targets (clang)" OFF)
option(VISTREL_BENCH "build the benchmarks" OFF)

find_package(JPEG REQUIRED)
find_package(ZLIB REQUIRED)
add_compile_options(-Wall -Wextra)
if(VISTREL_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
    add_link_options(-fsanitize=address,undefined)
endif()

if(VISTREL_FUZZ)
    # Coverage feedback from the code under test, not only from the harnesses.
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()

add_library(vistrel_portable STATIC ${PORTABLE_SOURCES})
target_include_directories(vistrel_portable PUBLIC src)
target_link_libraries(vistrel_portable PUBLIC JPEG::JPEG ZLIB::ZLIB)

if(VISTREL_FUZZ)
    add_subdirectory(fuzz)
elseif(VISTREL_BENCH)
    add_subdirectory(bench)
else()
    add_subdirectory(tests/native)
    # The set-up's guards, on scratch folders.
    add_test(NAME scripts.setup_guards COMMAND ${CMAKE_SOURCE_DIR}/tests/scripts/setup_guards.sh)
    # The test sessions stop their own processes and no others.
    add_test(NAME scripts.session_guards COMMAND ${CMAKE_SOURCE_DIR}/tests/scripts/session_guards.sh)
endif()
