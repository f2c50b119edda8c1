# The JPEG decode check of either build: jpeg_tool writes pictures through
# the writer, and an independent decoder reads them back. Further arguments
# run the tool (Wine for the Windows build).
function(add_jpeg_decode_test name core_library)
    add_executable(jpeg_tool ${CMAKE_SOURCE_DIR}/tests/common/jpeg_tool.cpp)
    target_include_directories(jpeg_tool PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    target_link_libraries(jpeg_tool PRIVATE ${core_library})
    add_test(NAME ${name}
             COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tests/common/check_jpeg.py $<TARGET_FILE:jpeg_tool> ${ARGN})
endfunction()
