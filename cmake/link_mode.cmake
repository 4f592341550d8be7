# How the command and its C yardstick are linked. There are two link modes,
# chosen by one setting, RECTANGLE_MUSL:
#   off:   the C library from the system, linked dynamically, as a
#          distribution builds its own tools (each architecture's .deb, and
#          what a bare Debian with g++ and cmake builds);
#   on:    one static, position-independent binary on musl, which starts
#          with no loader at all (each architecture's .tar.gz).
# Windows programs are linked statically: no DLL beyond Windows' own.
#
# rectangle_link_mode: the link options of the mode. rectangle_libc: how
# the command's own sources see the C library (nothing to add for the
# system's own).
add_library(rectangle_link_mode INTERFACE)
add_library(rectangle_libc INTERFACE)
if(WIN32)
  target_link_options(rectangle_link_mode INTERFACE -static)
elseif(RECTANGLE_SANITIZE)
  # The sanitizers' runtimes are shared libraries.
elseif(RECTANGLE_MUSL_TRIPLE)
  include(${CMAKE_CURRENT_LIST_DIR}/musl.cmake)
else()
  # The little of the compiler's runtime that is used is linked in; the C
  # library is the only shared library.
  target_link_options(rectangle_link_mode INTERFACE -pie -static-libgcc -Wl,--as-needed
                      -Wl,--gc-sections)
endif()
