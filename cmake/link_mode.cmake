# How the command and its C yardstick link (rectangle_link_mode) and see the C library
# (rectangle_libc): the system's linked dynamically (the .deb), or static-pie on musl with no
# loader at all (RECTANGLE_MUSL: the .tar.gz); Windows', statically, no DLL but Windows' own.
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
