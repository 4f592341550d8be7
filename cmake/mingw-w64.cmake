# Cross-builds Windows console programs with Debian's mingw-w64 for the
# processor RECTANGLE_MINGW_PROCESSOR: x86_64 (g++-mingw-w64-x86-64, tests
# under wine64) or i686 (g++-mingw-w64-i686, tests under Wine's 32-bit
# loader in the same prefix; the packages name it x86, its manifest x86).
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES RECTANGLE_MINGW_PROCESSOR)
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${RECTANGLE_MINGW_PROCESSOR})
set(triple ${RECTANGLE_MINGW_PROCESSOR}-w64-mingw32)
set(wine wine64 wine)
set(RECTANGLE_MANIFEST_PROCESSOR amd64)
if(RECTANGLE_MINGW_PROCESSOR STREQUAL "i686")
  set(RECTANGLE_PACKAGE_PROCESSOR x86)
  set(RECTANGLE_MANIFEST_PROCESSOR x86)
  set(wine wine)
endif()

# The posix thread model: GoogleTest needs std::mutex.
set(CMAKE_C_COMPILER ${triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triple}-g++-posix)
set(CMAKE_RC_COMPILER ${triple}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
find_program(RECTANGLE_WINE NAMES ${wine} PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(RECTANGLE_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${RECTANGLE_WINE})
endif()
