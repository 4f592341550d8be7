# Cross-builds 32-bit Windows console programs with Debian's
# g++-mingw-w64-i686; tests run under Wine (wine32, in the same 64-bit
# prefix as the 64-bit programs). The packages name the processor x86.
set(RECTANGLE_MINGW_TRIPLE i686-w64-mingw32)
set(RECTANGLE_MINGW_PROCESSOR i686)
set(RECTANGLE_PACKAGE_PROCESSOR x86)
set(RECTANGLE_MINGW_WINE wine)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
