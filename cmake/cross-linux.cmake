# Cross-builds for another Linux architecture with Debian's cross compiler,
# g++-<triple>; test programs run under its qemu-user emulator. The
# architecture is RECTANGLE_ARCHITECTURE, Debian's name for it, and its line
# in packaging/architectures.txt gives the rest: the GNU triple, the
# processor in the .tar.gz's name and the emulator.
if(NOT RECTANGLE_ARCHITECTURE)
  message(FATAL_ERROR "set RECTANGLE_ARCHITECTURE to a Debian architecture of "
                      "packaging/architectures.txt (or use its preset)")
endif()
# The projects that CMake builds to try the compiler read this file too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES RECTANGLE_ARCHITECTURE)

file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/../packaging/architectures.txt row
     REGEX "^${RECTANGLE_ARCHITECTURE} *\\|")
string(REGEX REPLACE " *\\| *" ";" row "${row}")
list(LENGTH row fields)
if(fields EQUAL 8)
  list(GET row 4 RECTANGLE_CROSS_EMULATOR)
endif()
if(NOT fields EQUAL 8 OR RECTANGLE_CROSS_EMULATOR STREQUAL "-")
  message(FATAL_ERROR "packaging/architectures.txt has no other architecture named "
                      "${RECTANGLE_ARCHITECTURE}")
endif()
list(GET row 0 RECTANGLE_DEBIAN_ARCHITECTURE)
list(GET row 1 RECTANGLE_CROSS_TRIPLE)
list(GET row 3 RECTANGLE_PACKAGE_PROCESSOR)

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

# ctest runs every test program through qemu-user, which finds the
# target's loader and C library in the cross compiler's folder: the command
# linked dynamically runs as its .deb's binary will.
find_program(RECTANGLE_QEMU ${RECTANGLE_CROSS_EMULATOR} NO_CMAKE_FIND_ROOT_PATH)
if(RECTANGLE_QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${RECTANGLE_QEMU} -L /usr/${RECTANGLE_CROSS_TRIPLE})
endif()
