# Cross-builds for arm-linux-gnueabi (ARMv5TE and later, floating point in
# software) with Debian's g++-arm-linux-gnueabi; tests run under qemu-arm.
# The processor is arm, as for armhf: the package name says armel.
set(RECTANGLE_CROSS_TRIPLE arm-linux-gnueabi)
set(RECTANGLE_CROSS_PROCESSOR arm)
set(RECTANGLE_CROSS_EMULATOR qemu-arm)
set(RECTANGLE_DEBIAN_ARCHITECTURE armel)
set(RECTANGLE_PACKAGE_PROCESSOR armel)
include(${CMAKE_CURRENT_LIST_DIR}/cross-linux.cmake)
