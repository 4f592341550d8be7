# Cross-builds for arm-linux-gnueabihf with Debian's g++-arm-linux-gnueabihf; tests run under qemu-arm.
set(RECTANGLE_CROSS_TRIPLE arm-linux-gnueabihf)
set(RECTANGLE_CROSS_PROCESSOR arm)
set(RECTANGLE_CROSS_EMULATOR qemu-arm)
set(RECTANGLE_DEBIAN_ARCHITECTURE armhf)
include(${CMAKE_CURRENT_LIST_DIR}/cross-linux.cmake)
