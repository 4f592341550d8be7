# Cross-builds for another Linux architecture with Debian's cross compiler,
# g++-<triple>; test programs run under its qemu-user emulator. The
# architecture is RECTANGLE_ARCHITECTURE, Debian's name for it (the presets
# cross and cross-musl take it from RECTANGLE_ARCH), and its row of
# packaging/architectures.txt gives the rest: the GNU triple, musl's, the
# processor in the .tar.gz's name and the emulator.
# The projects that CMake builds to try the compiler read this file too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES RECTANGLE_ARCHITECTURE)
if(NOT RECTANGLE_ARCHITECTURE)
  set(RECTANGLE_ARCHITECTURE "(unset)")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/architecture_row.cmake)
list(GET RECTANGLE_ROW 4 RECTANGLE_CROSS_EMULATOR)
if(RECTANGLE_CROSS_EMULATOR STREQUAL "-")
  message(FATAL_ERROR "${RECTANGLE_ARCHITECTURE} is this machine's own: use the presets "
                      "release and musl")
endif()
list(GET RECTANGLE_ROW 0 RECTANGLE_DEBIAN_ARCHITECTURE)
list(GET RECTANGLE_ROW 1 RECTANGLE_CROSS_TRIPLE)
list(GET RECTANGLE_ROW 3 RECTANGLE_PACKAGE_PROCESSOR)

set(CMAKE_SYSTEM_NAME Linux)
# The triple's processor (arm for both armhf and armel).
string(REGEX REPLACE "-.*" "" CMAKE_SYSTEM_PROCESSOR ${RECTANGLE_CROSS_TRIPLE})
set(CMAKE_C_COMPILER ${RECTANGLE_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${RECTANGLE_CROSS_TRIPLE}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${RECTANGLE_CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# ctest runs every test program through qemu-user, with the target's loader
# and C library from the cross compiler's folder: the command linked
# dynamically runs as its .deb's binary will. The loader looks there first
# (LD_LIBRARY_PATH), as a machine may also have the target's multiarch
# libc6 in its own folders, whose release need not be the loader's.
find_program(RECTANGLE_QEMU ${RECTANGLE_CROSS_EMULATOR} NO_CMAKE_FIND_ROOT_PATH)
if(RECTANGLE_QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${RECTANGLE_QEMU} -L /usr/${RECTANGLE_CROSS_TRIPLE}
      -E LD_LIBRARY_PATH=/usr/${RECTANGLE_CROSS_TRIPLE}/lib)
endif()
