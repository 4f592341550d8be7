# Cross-builds 64-bit Windows console programs with Debian's
# g++-mingw-w64-x86-64; tests run under Wine (wine64).
set(RECTANGLE_MINGW_TRIPLE x86_64-w64-mingw32)
set(RECTANGLE_MINGW_PROCESSOR x86_64)
set(RECTANGLE_MINGW_WINE wine64 wine)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
