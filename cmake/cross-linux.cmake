# Cross-builds for the row RECTANGLE_ARCHITECTURE (cross-musl's RECTANGLE_ARCH) with Debian's
# cross compiler of its build root; test programs run under the row's qemu-user.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES RECTANGLE_ARCHITECTURE)
if(NOT RECTANGLE_ARCHITECTURE)
  set(RECTANGLE_ARCHITECTURE "(unset)")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/architecture_row.cmake)
list(GET RECTANGLE_ROW 2 RECTANGLE_PACKAGE_PROCESSOR)
list(GET RECTANGLE_ROW 3 emulator)
# The GNU triple and its processor (arm for armhf and armel), dpkg's.
foreach(variable GNU_TYPE GNU_CPU)
  execute_process(COMMAND dpkg-architecture -a${RECTANGLE_ARCHITECTURE} -qDEB_HOST_${variable}
                  OUTPUT_VARIABLE ${variable} OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${GNU_CPU})
set(CMAKE_C_COMPILER ${GNU_TYPE}-gcc)
set(CMAKE_CXX_COMPILER ${GNU_TYPE}-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${GNU_TYPE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
find_program(RECTANGLE_QEMU ${emulator} NO_CMAKE_FIND_ROOT_PATH)
if(RECTANGLE_QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${RECTANGLE_QEMU})
endif()
