# How the command and its C yardstick are linked (rectangle_link_mode) and
# see the C library (rectangle_libc), by RECTANGLE_MUSL: off, the system's C
# library linked dynamically, as a distribution builds its tools (the
# .deb); on, static-pie on musl, with no loader at all (the .tar.gz).
# Windows programs are linked statically: no DLL beyond Windows' own.
add_library(rectangle_link_mode INTERFACE)
add_library(rectangle_libc INTERFACE)
if(WIN32)
  target_link_options(rectangle_link_mode INTERFACE -static)
elseif(RECTANGLE_SANITIZE)
  # The sanitizers' runtimes are shared libraries.
elseif(RECTANGLE_MUSL_TRIPLE)
  include(${CMAKE_CURRENT_LIST_DIR}/musl.cmake)
else()
  # The C library is the only shared library.
  target_link_options(rectangle_link_mode INTERFACE -pie -static-libgcc -Wl,--as-needed
                      -Wl,--gc-sections)
endif()
