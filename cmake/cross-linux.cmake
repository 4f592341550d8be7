# What every Linux cross build shares; the target's own file names the
# triple, the processor, Debian's name for the architecture and the
# qemu-user emulator that runs its programs.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${RECTANGLE_CROSS_PROCESSOR})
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
