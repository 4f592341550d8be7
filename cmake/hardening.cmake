# How the command and its C yardstick are compiled and linked: hardened as a
# distribution builds its own tools, and the same bytes from the same source
# wherever and whenever it is built.
include(CheckCXXCompilerFlag)
# Position-independent code everywhere. The link flag is chosen below with
# the link mode: CMake's own -pie would come last and undo -static-pie.
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

add_library(rectangle_hardening INTERFACE)
# No build path in any artifact.
target_compile_options(rectangle_hardening INTERFACE
  -ffile-prefix-map=${PROJECT_SOURCE_DIR}/=
  -ffile-prefix-map=${PROJECT_BINARY_DIR}/=)
if(NOT RECTANGLE_SANITIZE AND NOT RECTANGLE_FUZZ AND NOT RECTANGLE_COVERAGE)
  foreach(flag -fstack-protector-strong -fstack-clash-protection -fcf-protection)
    string(MAKE_C_IDENTIFIER "RECTANGLE_HAS${flag}" supported)
    check_cxx_compiler_flag(${flag} ${supported})
    if(${supported})
      target_compile_options(rectangle_hardening INTERFACE ${flag})
    endif()
  endforeach()
  if(WIN32)
    # Address-space layout randomization with 64-bit entropy, a
    # non-executable stack and heap, and no link time in the file.
    target_link_options(rectangle_hardening INTERFACE -fstack-protector-strong
                        -Wl,--dynamicbase -Wl,--high-entropy-va -Wl,--nxcompat
                        -Wl,--no-insert-timestamp)
  else()
    if(NOT RECTANGLE_MUSL_TRIPLE)
      # The checked C library calls need optimization to see buffer sizes.
      # musl has no checked calls: there the flag would promise nothing.
      target_compile_options(rectangle_hardening INTERFACE
        $<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=3>)
    endif()
    target_link_options(rectangle_hardening INTERFACE
      -Wl,-z,relro -Wl,-z,now -Wl,-z,noexecstack)
  endif()
endif()

# The link mode of the executable: one static, position-independent binary
# by default; otherwise the C library from the system, as a distribution
# wants, with the little of the compiler's runtime that is used linked in.
# rectangle_libc: how the command's own sources see the C library (nothing
# to add for the system's own).
add_library(rectangle_link_mode INTERFACE)
add_library(rectangle_libc INTERFACE)
if(WIN32)
  target_link_options(rectangle_link_mode INTERFACE -static)
elseif(RECTANGLE_SANITIZE)
  # The sanitizers' runtimes are shared libraries.
elseif(RECTANGLE_MUSL_TRIPLE)
  include(${CMAKE_CURRENT_LIST_DIR}/musl.cmake)
elseif(RECTANGLE_STATIC)
  # Static and position-independent where the C library can start such a
  # program (not every target's glibc can: Debian's has no rcrt1.o for
  # armhf or s390x), else static.
  include(CheckLinkerFlag)
  check_linker_flag(CXX -static-pie RECTANGLE_HAS_STATIC_PIE)
  if(RECTANGLE_HAS_STATIC_PIE)
    target_link_options(rectangle_link_mode INTERFACE -static-pie -Wl,--gc-sections)
  else()
    target_link_options(rectangle_link_mode INTERFACE -static -Wl,--gc-sections)
  endif()
else()
  target_link_options(rectangle_link_mode INTERFACE -pie -static-libstdc++ -static-libgcc
                      -Wl,--as-needed -Wl,--gc-sections)
endif()
