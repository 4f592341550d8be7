# Cross-builds for mips64el-linux-gnuabi64 with Debian's g++-mips64el-linux-gnuabi64; tests run under qemu-mips64el.
set(RECTANGLE_CROSS_TRIPLE mips64el-linux-gnuabi64)
set(RECTANGLE_CROSS_PROCESSOR mips64el)
set(RECTANGLE_CROSS_EMULATOR qemu-mips64el)
set(RECTANGLE_DEBIAN_ARCHITECTURE mips64el)
include(${CMAKE_CURRENT_LIST_DIR}/cross-linux.cmake)
