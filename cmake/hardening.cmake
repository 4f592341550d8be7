# Hardened as a distribution builds its tools, the same bytes wherever it is built.
include(CheckCXXCompilerFlag)
# The link flag is the link mode's (CMake's own -pie would come last, undoing static-pie).
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

add_library(rectangle_hardening INTERFACE)
target_compile_options(rectangle_hardening INTERFACE
  -ffile-prefix-map=${PROJECT_SOURCE_DIR}/=
  -ffile-prefix-map=${PROJECT_BINARY_DIR}/=)
if(NOT RECTANGLE_SANITIZE AND NOT RECTANGLE_FUZZ AND NOT RECTANGLE_COVERAGE)
  # A format string that is not a literal is an error, as in Debian's builds.
  target_compile_options(rectangle_hardening INTERFACE -Wformat -Werror=format-security)
  foreach(flag -fstack-protector-strong -fstack-clash-protection -fcf-protection)
    string(MAKE_C_IDENTIFIER "RECTANGLE_HAS${flag}" supported)
    check_cxx_compiler_flag(${flag} ${supported})
    if(${supported})
      target_compile_options(rectangle_hardening INTERFACE ${flag})
    endif()
  endforeach()
  if(WIN32)
    # Address-space randomization (64-bit entropy where the image is), a
    # non-executable stack and heap, no link time in the file.
    target_link_options(rectangle_hardening INTERFACE -fstack-protector-strong
                        -Wl,--dynamicbase -Wl,--nxcompat -Wl,--no-insert-timestamp)
    if(CMAKE_SIZEOF_VOID_P EQUAL 8)
      target_link_options(rectangle_hardening INTERFACE -Wl,--high-entropy-va)
    endif()
  else()
    if(NOT RECTANGLE_MUSL_TRIPLE)
      # Checked calls need optimization to see buffer sizes; musl has none.
      target_compile_options(rectangle_hardening INTERFACE
        $<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=3>)
    endif()
    target_link_options(rectangle_hardening INTERFACE
      -Wl,-z,relro -Wl,-z,now -Wl,-z,noexecstack)
  endif()
endif()
