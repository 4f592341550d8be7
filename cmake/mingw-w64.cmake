# What every Windows cross build shares, with Debian's mingw-w64 toolchain;
# the target's own file names the triple, the processor, the name of the
# processor in the packages' names and the Wine loader that runs its
# programs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${RECTANGLE_MINGW_PROCESSOR})

# The posix thread model: GoogleTest needs std::mutex.
set(CMAKE_C_COMPILER ${RECTANGLE_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${RECTANGLE_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${RECTANGLE_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${RECTANGLE_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# ctest runs every test program through Wine.
find_program(RECTANGLE_WINE NAMES ${RECTANGLE_MINGW_WINE} PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(RECTANGLE_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${RECTANGLE_WINE})
endif()
