# Cross-builds for s390x-linux-gnu with Debian's g++-s390x-linux-gnu; tests run under qemu-s390x.
set(RECTANGLE_CROSS_TRIPLE s390x-linux-gnu)
set(RECTANGLE_CROSS_PROCESSOR s390x)
set(RECTANGLE_CROSS_EMULATOR qemu-s390x)
set(RECTANGLE_DEBIAN_ARCHITECTURE s390x)
include(${CMAKE_CURRENT_LIST_DIR}/cross-linux.cmake)
