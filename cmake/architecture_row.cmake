# Reads the row of packaging/architectures.txt that the build is for into
# RECTANGLE_ROW, its fields as a list: the row of RECTANGLE_ARCHITECTURE
# (Debian's name for a cross build's target), else of dpkg's host
# architecture. Fails, naming the rows, when there is no such row, and on a
# Debian name or a processor written in two rows: each names its packages,
# which would overwrite each other.
if(NOT RECTANGLE_ARCHITECTURE)
  execute_process(COMMAND dpkg-architecture -qDEB_HOST_ARCH OUTPUT_VARIABLE RECTANGLE_ARCHITECTURE
                  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
endif()
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/../packaging/architectures.txt rectangle_rows
     REGEX "^[^#].*\\|")
set(RECTANGLE_ROW "")
set(rectangle_seen "")
foreach(rectangle_line IN LISTS rectangle_rows)
  string(REGEX REPLACE " *\\| *" ";" rectangle_fields "${rectangle_line}")
  list(GET rectangle_fields 0 rectangle_name)
  list(GET rectangle_fields 2 rectangle_processor)
  foreach(rectangle_key IN ITEMS "Debian name ${rectangle_name}" "processor ${rectangle_processor}")
    if(rectangle_key IN_LIST rectangle_seen)
      message(FATAL_ERROR "packaging/architectures.txt: the ${rectangle_key} stands in two rows, "
                          "whose packages would have one name")
    endif()
    list(APPEND rectangle_seen "${rectangle_key}")
  endforeach()
  list(APPEND rectangle_names ${rectangle_name})
  if(RECTANGLE_ARCHITECTURE STREQUAL rectangle_name)
    set(RECTANGLE_ROW "${rectangle_fields}")
  endif()
endforeach()
list(JOIN rectangle_names ", " rectangle_names)
if(NOT RECTANGLE_ROW)
  message(FATAL_ERROR "packaging/architectures.txt has no row named '${RECTANGLE_ARCHITECTURE}'; "
                      "set RECTANGLE_ARCH to one of: ${rectangle_names}")
endif()
