# Cross-builds for aarch64-linux-gnu with Debian's g++-aarch64-linux-gnu; tests run under qemu-aarch64.
set(RECTANGLE_CROSS_TRIPLE aarch64-linux-gnu)
set(RECTANGLE_CROSS_PROCESSOR aarch64)
set(RECTANGLE_CROSS_EMULATOR qemu-aarch64)
set(RECTANGLE_DEBIAN_ARCHITECTURE arm64)
include(${CMAKE_CURRENT_LIST_DIR}/cross-linux.cmake)
