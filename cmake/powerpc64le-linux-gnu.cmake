# Cross-builds for powerpc64le-linux-gnu with Debian's g++-powerpc64le-linux-gnu; tests run under qemu-ppc64le.
set(RECTANGLE_CROSS_TRIPLE powerpc64le-linux-gnu)
set(RECTANGLE_CROSS_PROCESSOR ppc64le)
set(RECTANGLE_CROSS_EMULATOR qemu-ppc64le)
set(RECTANGLE_DEBIAN_ARCHITECTURE ppc64el)
include(${CMAKE_CURRENT_LIST_DIR}/cross-linux.cmake)
