# The row of packaging/architectures.txt the build is for, its fields as the list RECTANGLE_ROW:
# RECTANGLE_ARCHITECTURE's (a cross build's target), else dpkg's host architecture's.
if(NOT RECTANGLE_ARCHITECTURE)
  execute_process(COMMAND dpkg-architecture -qDEB_HOST_ARCH OUTPUT_VARIABLE RECTANGLE_ARCHITECTURE
                  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
endif()
set(rectangle_table ${CMAKE_CURRENT_LIST_DIR}/../packaging/architectures.txt)
file(STRINGS ${rectangle_table} RECTANGLE_ROW REGEX "^${RECTANGLE_ARCHITECTURE} *\\|")
if(NOT RECTANGLE_ROW)
  file(STRINGS ${rectangle_table} rectangle_names REGEX "^[^#].*\\|")
  list(TRANSFORM rectangle_names REPLACE " *\\|.*" "")
  message(FATAL_ERROR "packaging/architectures.txt has no row named '${RECTANGLE_ARCHITECTURE}'; "
                      "set RECTANGLE_ARCH to one of: ${rectangle_names}")
endif()
string(REGEX REPLACE " *\\| *" ";" RECTANGLE_ROW "${RECTANGLE_ROW}")
