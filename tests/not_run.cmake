# What kind of build this is: tests/expected_skips.txt lists what each kind
# leaves out by design, and why.
if(WIN32)
  set(rectangle_build_kind windows)
elseif(RECTANGLE_SANITIZE OR RECTANGLE_COVERAGE)
  set(rectangle_build_kind instrumented)
elseif(CMAKE_CROSSCOMPILING AND RECTANGLE_MUSL_TRIPLE)
  set(rectangle_build_kind emulated-musl)
elseif(CMAKE_CROSSCOMPILING)
  set(rectangle_build_kind emulated)
elseif(RECTANGLE_MUSL_TRIPLE)
  set(rectangle_build_kind musl)
else()
  set(rectangle_build_kind native)
endif()
file(STRINGS ${PROJECT_SOURCE_DIR}/tests/expected_skips.txt rectangle_left_out
     REGEX "^${rectangle_build_kind} +[a-z_]+ ")

# A test that cannot run here, by design or for want of a tool, is
# registered all the same and reports itself skipped, with the reason.
# rectangle_not_run(NAME REASON [LABELS label...])
function(rectangle_not_run name reason)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "LABELS")
  add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} -E echo "not run: ${reason}")
  set_tests_properties(${name} PROPERTIES SKIP_REGULAR_EXPRESSION "^not run: "
                                          LABELS "${arg_LABELS}")
endfunction()

# Whether this kind of build leaves out the test NAME by design (then it is
# registered as not run, with the list's reason).
# rectangle_left_out(NAME VARIABLE [LABELS label...])
function(rectangle_left_out name variable)
  set(${variable} FALSE PARENT_SCOPE)
  foreach(row IN LISTS rectangle_left_out)
    if(row MATCHES "^[^ ]+ +${name} +(.*)$")
      rectangle_not_run(${name} "${CMAKE_MATCH_1}" ${ARGN})
      set(${variable} TRUE PARENT_SCOPE)
    endif()
  endforeach()
endfunction()

# A test that needs a program of this machine's: without it, not run, and
# said so when configuring.
# rectangle_tool_test(NAME TOOL program PACKAGE package LABELS label...
#                     COMMAND command...)
function(rectangle_tool_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "TOOL;PACKAGE" "LABELS;COMMAND")
  string(TOUPPER "RECTANGLE_${arg_TOOL}" variable)
  find_program(${variable} ${arg_TOOL})
  if(${variable})
    add_test(NAME ${name} COMMAND ${arg_COMMAND})
    set_tests_properties(${name} PROPERTIES LABELS "${arg_LABELS}")
  else()
    set(reason "${arg_TOOL} not found (apt-get install ${arg_PACKAGE})")
    message(WARNING "${name} will not run: ${reason}")
    rectangle_not_run(${name} "${reason}" LABELS ${arg_LABELS})
  endif()
endfunction()
