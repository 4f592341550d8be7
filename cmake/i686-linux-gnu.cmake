# Cross-builds for i686-linux-gnu with Debian's g++-i686-linux-gnu; tests run under qemu-i386.
set(RECTANGLE_CROSS_TRIPLE i686-linux-gnu)
set(RECTANGLE_CROSS_PROCESSOR i686)
set(RECTANGLE_CROSS_EMULATOR qemu-i386)
set(RECTANGLE_DEBIAN_ARCHITECTURE i386)
include(${CMAKE_CURRENT_LIST_DIR}/cross-linux.cmake)
