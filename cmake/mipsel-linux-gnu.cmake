# Cross-builds for mipsel-linux-gnu with Debian's g++-mipsel-linux-gnu; tests run under qemu-mipsel.
set(RECTANGLE_CROSS_TRIPLE mipsel-linux-gnu)
set(RECTANGLE_CROSS_PROCESSOR mipsel)
set(RECTANGLE_CROSS_EMULATOR qemu-mipsel)
set(RECTANGLE_DEBIAN_ARCHITECTURE mipsel)
include(${CMAKE_CURRENT_LIST_DIR}/cross-linux.cmake)
