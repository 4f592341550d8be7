# The command static on musl (musl-dev:<arch>'s folders, RECTANGLE_MUSL_TRIPLE's) with the
# system's own compiler: the header-only parts of its C++ library it uses keep their headers,
# musl's take the place of the GNU C library's; the link takes musl's start files, libc.a and
# libgcc alone.

set(musl_include /usr/include/${RECTANGLE_MUSL_TRIPLE})
set(musl_lib /usr/lib/${RECTANGLE_MUSL_TRIPLE})
if(NOT EXISTS ${musl_lib}/libc.a OR NOT EXISTS ${musl_include}/stdlib.h)
  message(FATAL_ERROR "musl for ${RECTANGLE_MUSL_TRIPLE} is not installed "
                      "(apt-get install musl-dev:<architecture>)")
endif()

# The compiler's own header folders (its C++ library's, its built-in ones).
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -x c++ -E -Wp,-v /dev/null
                OUTPUT_QUIET ERROR_VARIABLE search COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCH "search starts here:\n(.*)End of search list" search "${search}")
string(REGEX REPLACE "[ \t]*\n[ \t]*" ";" search "${CMAKE_MATCH_1}")
set(cxx_library_include "")
set(compiler_include "")
foreach(folder IN LISTS search)
  if(folder STREQUAL "")
    continue()
  endif()
  get_filename_component(folder ${folder} REALPATH)
  if(folder MATCHES "/c\\+\\+/")
    list(APPEND cxx_library_include ${folder})
  elseif(folder MATCHES "/gcc(-cross)?/[^/]+/[^/]+/include$")
    set(compiler_include ${folder})
  endif()
endforeach()
if(NOT cxx_library_include OR NOT compiler_include)
  message(FATAL_ERROR "cannot tell the C++ library's headers from the C library's in: ${search}")
endif()

# -isystem joined to its folder: CMake keeps one of each option, in order.
list(TRANSFORM cxx_library_include PREPEND -isystem)
target_compile_options(rectangle_libc INTERFACE -nostdinc
  # The C++ library, configured for the GNU C library, asks that library
  # for its version in bits/os_defines.h; ours, found first, asks nothing.
  $<$<COMPILE_LANGUAGE:CXX>:-isystem${CMAKE_CURRENT_LIST_DIR}/musl/include>
  "$<$<COMPILE_LANGUAGE:CXX>:${cxx_library_include}>"
  -isystem${compiler_include} -isystem${musl_include})

# Static-pie: musl's rcrt1.o relocates the program itself. The start and
# end files go around the objects as the compiler driver would put them.
foreach(file crtbegin:-print-file-name=crtbeginS.o crtend:-print-file-name=crtendS.o
             libgcc:-print-libgcc-file-name)
  string(REPLACE ":" ";" file ${file})
  list(GET file 1 option)
  list(GET file 0 file)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} ${option} OUTPUT_VARIABLE ${file}
                  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
endforeach()
# Spelled out for the linker: not every cross compiler's driver knows
# -static-pie (Debian's for armhf does not).
target_link_options(rectangle_link_mode INTERFACE -nostdlib -static
                    -Wl,-pie,--no-dynamic-linker,-z,text -Wl,--gc-sections
                    ${musl_lib}/rcrt1.o ${musl_lib}/crti.o ${crtbegin})
# libgcc (64-bit division on 32-bit processors) calls back into the C
# library (raise, for a division by zero on ARM).
target_link_libraries(rectangle_link_mode INTERFACE -Wl,--start-group ${musl_lib}/libc.a ${libgcc}
                                                    -Wl,--end-group ${crtend} ${musl_lib}/crtn.o)
